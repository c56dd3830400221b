#include "toolkit/CPropertyPage.h"

#include "toolkit/CDialogImplBase.h"

namespace tk {

CPropertyPage::~CPropertyPage()
{
    // The derived map is gone; the sheet still owns the window.
    Unbind();
}

PROPSHEETPAGEW CPropertyPage::Description()
{
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(page);
    page.dwFlags = PSP_DEFAULT | (m_title.empty() ? 0 : PSP_USETITLE);
    page.hInstance = ToolkitInstance();
    page.pszTemplate = MAKEINTRESOURCEW(m_templateId);
    page.pszTitle = m_title.empty() ? nullptr : m_title.c_str();
    page.pfnDlgProc = &CPropertyPage::StartPageProc;
    page.lParam = reinterpret_cast<LPARAM>(this);
    return page;
}

void CPropertyPage::SetModified(bool modified)
{
    if (m_hwnd == nullptr)
        return;
    HWND sheet = GetParent(m_hwnd);
    SendMessageW(sheet, modified ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hwnd), 0);
}

INT_PTR CALLBACK CPropertyPage::StartPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object comes with WM_INITDIALOG, in the copy of the description
    // the sheet passes; the few messages before it (WM_SETFONT) get the
    // dialog manager's default.
    if (message != WM_INITDIALOG || lParam == 0)
        return FALSE;
    auto* self = reinterpret_cast<CPropertyPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
    if (self == nullptr)
        return FALSE;
    self->Bind(hwnd);
    SetWindowLongPtrW(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&CPropertyPage::PageProc));
    return PageProc(hwnd, message, wParam, lParam);
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CPropertyPage*>(FromHandle(hwnd));
    if (self == nullptr)
        return FALSE;
    LRESULT result = 0;
    bool handled = self->DispatchGuarded(hwnd, message, wParam, lParam, result);
    if (!handled && message == WM_NOTIFY && lParam != 0)
        handled = self->OnSheetNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
    if (!handled)
        handled = ReflectNotifications(hwnd, message, wParam, lParam, result);
    if (message == WM_NCDESTROY) {
        self->Unbind();
        try {
            self->OnFinalMessage(hwnd);
        } catch (...) {
            LogFailure("\ntk: exception in OnFinalMessage");
        }
    }
    if (!handled)
        return FALSE;
    return detail::DialogProcResult(hwnd, message, result);
}

bool CPropertyPage::OnSheetNotify(const NMHDR& header, LRESULT& result)
{
    if (header.hwndFrom != GetParent(m_hwnd))
        return false;
    try {
        switch (header.code) {
        // 0 accepts the page, -1 moves on to the next one.
        case PSN_SETACTIVE:
            result = OnSetActive() ? 0 : -1;
            return true;
        // FALSE lets the page go.
        case PSN_KILLACTIVE:
            result = OnKillActive() ? FALSE : TRUE;
            return true;
        case PSN_APPLY:
            result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
            return true;
        case PSN_RESET:
            OnReset();
            result = 0;
            return true;
        default:
            return false;
        }
    } catch (...) {
        // An exception must not unwind through the sheet's code.
        LogFailure("\ntk: exception in a property page handler");
        return false;
    }
}

}
