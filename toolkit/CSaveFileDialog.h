#pragma once
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "toolkit/ISaveFileDialog.h"

namespace tk {

// The system's save dialog.  The default extension is added to a name the
// user types without one; by default an existing file is only replaced
// after the user confirms it.
class CSaveFileDialog : public ISaveFileDialog
{
public:
    struct Filter {
        std::wstring description;
        // One or more patterns separated by ';', e.g. "*.txt;*.log".
        std::wstring patterns;
    };

    // The extension without its dot.
    CSaveFileDialog(std::vector<Filter> filters, std::wstring defaultExtension, std::wstring title = {});

    bool Show(HWND owner, std::wstring& path) override;

    // The dialog's OFN_ flags in place of the default ones (explorer style,
    // overwrite prompt, existing folder, read-only box hidden, the working
    // folder kept).
    void SetFlags(DWORD flags) { m_flags = flags; }
    static constexpr DWORD kDefaultFlags =
        OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;

    // The filter in the system's form: description and patterns, each
    // ended by a null, the whole ended by one more.
    std::wstring FilterString() const;

private:
    std::vector<Filter> m_filters;
    std::wstring m_defaultExtension;
    std::wstring m_title;
    DWORD m_flags = kDefaultFlags;
};

}
