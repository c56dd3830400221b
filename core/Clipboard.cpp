#include "core/Clipboard.h"

#include <windows.h>

#include <cstring>

#include "core/KrvException.h"

namespace {

// The failing step's code, never 0: a step can fail without setting one,
// and 0 would read as no error.
int LastError()
{
    const DWORD code = GetLastError();
    return code != 0 ? static_cast<int>(code) : static_cast<int>(ERROR_GEN_FAILURE);
}

}

int CopyToClipboard(const std::wstring& text, HWND owner)
{
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (memory == nullptr)
        return LastError();
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        const int code = LastError();
        GlobalFree(memory);
        return code;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        const int code = LastError();
        GlobalFree(memory);
        return code;
    }
    if (!EmptyClipboard() || SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        const int code = LastError();
        CloseClipboard();
        GlobalFree(memory);
        return code;
    }
    // The clipboard owns the memory now; a clipboard that does not close
    // keeps every other program from reading it, so that is a failure too.
    if (!CloseClipboard())
        return LastError();
    return kKrvDone;
}
