#include "toolkit/CPropertySheet.h"

#include <commctrl.h>
#include <prsht.h>

#include "toolkit/CPropertyPage.h"

namespace tk {
namespace {

// The sheet callback has no parameter of its own, so the sheet being made
// on this thread waits here for it.
CPropertySheet*& StartingSheet()
{
    thread_local CPropertySheet* t_starting = nullptr;
    return t_starting;
}

}

CPropertySheet::Result CPropertySheet::ResultFromCode(INT_PTR code)
{
    switch (code) {
    case -1:
        return Result::kFailed;
    case 0:
        return Result::kCancelled;
    case ID_PSRESTARTWINDOWS:
        return Result::kRestartWindows;
    case ID_PSREBOOTSYSTEM:
        return Result::kRebootSystem;
    default:
        // The restart and reboot codes are positive too, so they need their own cases above; other
        // positive codes mean saved, and an unexpected negative one counts as failure.
        return code > 0 ? Result::kSaved : Result::kFailed;
    }
}

CPropertySheet::Result CPropertySheet::DoModal(HWND parent, int startPage)
{
    if (m_hwnd != nullptr || m_pages.empty())
        return Result::kFailed;
    std::vector<PROPSHEETPAGEW> pages;
    for (CPropertyPage* page : m_pages)
        pages.push_back(page->Description());

    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_NOCONTEXTHELP | (m_applyButton ? 0 : PSH_NOAPPLYNOW);
    header.hwndParent = parent;
    header.hInstance = ToolkitInstance();
    header.pszCaption = m_title.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = static_cast<UINT>(startPage);
    header.ppsp = pages.data();
    header.pfnCallback = &CPropertySheet::SheetCallback;

    // The sheet's class comes with the common controls, which register it
    // only when asked.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    StartingSheet() = this;
    const INT_PTR code = PropertySheetW(&header);
    StartingSheet() = nullptr;
    if (code == -1)
        LogFailure("\ntk: PropertySheetW failed");
    return ResultFromCode(code);
}

int CALLBACK CPropertySheet::SheetCallback(HWND hwnd, UINT message, LPARAM)
{
    if (message != PSCB_INITIALIZED)
        return 0;
    CPropertySheet* self = StartingSheet();
    // Emptied before OnInitialized runs, so a sheet started from there can use the slot itself.
    StartingSheet() = nullptr;
    if (self == nullptr)
        return 0;
    if (!self->SubclassWindow(hwnd)) {
        LogFailure("\ntk: the property sheet could not be subclassed");
        return 0;
    }
    try {
        self->OnInitialized();
    } catch (...) {
        LogFailure("\ntk: exception in OnInitialized");
    }
    return 0;
}

}
