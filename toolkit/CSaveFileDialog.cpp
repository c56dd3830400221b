#include "toolkit/CSaveFileDialog.h"

#include <commdlg.h>

#include <vector>

#include "toolkit/CWindowImplRoot.h"

namespace tk {
namespace {

// Room for the longest path the system has: the dialog fails rather than
// cut a chosen name that does not fit.
const DWORD kPathCapacity = 32768;

}

CSaveFileDialog::CSaveFileDialog(std::vector<Filter> filters, std::wstring defaultExtension, std::wstring title)
    : m_filters(std::move(filters)), m_defaultExtension(std::move(defaultExtension)), m_title(std::move(title))
{
}

std::wstring CSaveFileDialog::FilterString() const
{
    std::wstring filter;
    for (const Filter& entry : m_filters) {
        filter += entry.description;
        filter += L'\0';
        filter += entry.patterns;
        filter += L'\0';
    }
    filter += L'\0';
    return filter;
}

bool CSaveFileDialog::Show(HWND owner, std::wstring& path)
{
    std::vector<wchar_t> buffer(kPathCapacity, L'\0');
    if (path.size() >= buffer.size())
        return false;
    path.copy(buffer.data(), path.size());
    const std::wstring filter = FilterString();

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = m_filters.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kPathCapacity;
    dialog.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
    dialog.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    dialog.Flags = m_flags;
    if (!GetSaveFileNameW(&dialog)) {
        // Zero is the user's cancel; anything else is a failure of the dialog.
        if (CommDlgExtendedError() != 0)
            LogFailure("\ntk: GetSaveFileNameW failed");
        return false;
    }
    path = buffer.data();
    return true;
}

}
