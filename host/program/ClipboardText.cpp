#include "host/program/ClipboardText.h"

#include <windows.h>

namespace host {

namespace {

// Another process (or the command that just copied) may hold the
// clipboard for a moment.
constexpr int kOpenAttempts = 20;
constexpr DWORD kOpenPauseMilliseconds = 25;

class ClipboardOpen
{
public:
    ClipboardOpen()
    {
        for (int attempt = 0; attempt < kOpenAttempts && !m_open; ++attempt) {
            m_open = OpenClipboard(nullptr) != FALSE;
            if (!m_open)
                Sleep(kOpenPauseMilliseconds);
        }
    }
    ~ClipboardOpen()
    {
        if (m_open)
            CloseClipboard();
    }
    ClipboardOpen(const ClipboardOpen&) = delete;
    ClipboardOpen& operator=(const ClipboardOpen&) = delete;
    explicit operator bool() const { return m_open; }

private:
    bool m_open = false;
};

}

bool ReadClipboardText(std::wstring& text, std::wstring& error)
{
    ClipboardOpen clipboard;
    if (!clipboard) {
        error = L"the clipboard cannot be opened";
        return false;
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) {
        error = L"the clipboard holds no text";
        return false;
    }
    const auto* chars = static_cast<const wchar_t*>(GlobalLock(data));
    if (chars == nullptr) {
        error = L"the clipboard's text cannot be read";
        return false;
    }
    // The text ends at its null, or at the end of its memory block when a
    // program put it there without one.
    const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < capacity && chars[length] != L'\0')
        ++length;
    text.assign(chars, length);
    GlobalUnlock(data);
    return true;
}

}
