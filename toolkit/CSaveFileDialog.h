#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/ISaveFileDialog.h"

namespace tk {

// The system's save dialog.  The default extension is added to a name the
// user types without one; an existing file is only replaced after the user
// confirms it.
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

    // The filter in the system's form: description and patterns, each
    // ended by a null, the whole ended by one more.
    std::wstring FilterString() const;

private:
    std::vector<Filter> m_filters;
    std::wstring m_defaultExtension;
    std::wstring m_title;
};

}
