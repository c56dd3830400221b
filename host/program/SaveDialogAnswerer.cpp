#include "host/program/SaveDialogAnswerer.h"

#include <dlgs.h>

#include <algorithm>

namespace host {

namespace {

std::wstring TextOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

// The name field: a combo box with an edit in the newer template, an edit
// in the older one.
HWND NameField(HWND dialog)
{
    HWND field = GetDlgItem(dialog, cmb13);
    if (field == nullptr || !IsWindowVisible(field))
        field = GetDlgItem(dialog, edt1);
    return field != nullptr && IsWindowVisible(field) ? field : nullptr;
}

bool IsFileDialog(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring(name) == L"#32770" && NameField(window) != nullptr && GetDlgItem(window, cmb1) != nullptr;
}

BOOL CALLBACK CollectFileDialog(HWND window, LPARAM context)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && IsFileDialog(window))
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
}

std::vector<std::wstring> FileTypes(HWND dialog)
{
    std::vector<std::wstring> types;
    HWND list = GetDlgItem(dialog, cmb1);
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0)
            continue;
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const LRESULT copied =
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        types.push_back(text);
    }
    return types;
}

}

void SaveDialogAnswerer::Answer(const std::wstring& path)
{
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD written = size != 0 ? GetFullPathNameW(path.c_str(), size, full.data(), nullptr) : 0;
    full.resize(written != 0 && written < size ? written : 0);
    m_path = full.empty() ? path : full;
    m_cancel = false;
    m_armed = true;
}

void SaveDialogAnswerer::Cancel()
{
    m_path.clear();
    m_cancel = true;
    m_armed = true;
}

void SaveDialogAnswerer::Scan()
{
    if (!m_armed)
        return;
    std::vector<HWND> found;
    EnumWindows(&CollectFileDialog, reinterpret_cast<LPARAM>(&found));
    m_answered.erase(std::remove_if(m_answered.begin(), m_answered.end(),
                                    [](HWND window) { return IsWindow(window) == FALSE; }),
                     m_answered.end());
    for (HWND dialog : found) {
        // A dialog stays up until its loop has taken the answer; it is
        // answered once.
        if (std::find(m_answered.begin(), m_answered.end(), dialog) != m_answered.end())
            continue;
        m_answered.push_back(dialog);
        m_dialogs.push_back(Dialog{TextOf(dialog), FileTypes(dialog), m_path});
        m_armed = false;
        const int button = m_cancel ? IDCANCEL : IDOK;
        if (!m_cancel)
            SetWindowTextW(NameField(dialog), m_path.c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
        return;
    }
}

}
