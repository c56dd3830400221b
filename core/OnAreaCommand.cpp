#include "core/OnAreaCommand.h"

#include <memory>

#include "core/CAppState.h"
#include "core/DebugOutput.h"
#include "core/ModuleVersion.h"
#include "host/editor/acutPrintf.h"

namespace {

void PrintBanner(const CAppState& app)
{
    std::wstring version;
    GetModuleFileVersion(version);
    acutPrintf(L"\n%s v. %s started...", app.GetText(1050).c_str(), version.c_str());
    acutPrintf(L"\n%s", app.GetText(1057).c_str());
}

}

void OnAreaCommand()
{
    // The application object lives exactly as long as the run, on every
    // path out of it.
    try {
        std::unique_ptr<CAppState> app(new CAppState());
        PrintBanner(*app);
        g_appState = nullptr;
    } catch (...) {
        g_appState = nullptr;
        WriteDebugText("\nOnAreaCommand: unexpected exception.");
    }
}
