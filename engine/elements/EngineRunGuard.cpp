#include "engine/elements/EngineRunGuard.h"

#include <exception>
#include <new>
#include <string>

#include "core/KrvException.h"
#include "core/Warnings.h"
#include "engine/elements/CEngineWarnings.h"

namespace {

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return wide;
}

}  // namespace

int RunEngineStep(const std::function<int()>& step)
{
    int status = kKrvFailed;
    try {
        status = step();
    } catch (const krv_exception&) {
        // An abort, or a code no level handled: the run just ends.
        status = kKrvFailed;
    } catch (const std::bad_alloc&) {
        ShowWarning(L"The calculation failed: out of memory.");
        status = kKrvFailed;
    } catch (const std::exception& e) {
        ShowWarning(L"The calculation failed: " + Widen(e.what()));
        status = kKrvFailed;
    } catch (...) {
        ShowWarning(L"The calculation failed.");
        status = kKrvFailed;
    }
    try {
        CEngineWarnings::Summarise();
    } catch (...) {
        // The summary is a courtesy; losing it must not bring the host down.
    }
    return status;
}
