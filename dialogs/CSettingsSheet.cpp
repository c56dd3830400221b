/*
 * Runs a modal property sheet in which two pages edit one working copy of the settings. Both pages
 * hold references to m_working and m_accepted, so edits and acceptance reach the sheet without a
 * message. Set-up happens in Initialise, called from OnInitialized or on kMakeSheetControls,
 * whichever comes first. From then on a timer gathers the pages' buttons into the working copy and
 * keeps the Defaults button in step. The caller reads WorkingCopy after Run returns true, as
 * nothing here writes the record back.
 */
#include "dialogs/CSettingsSheet.h"

#include <commctrl.h>
#include <prsht.h>

#include "dialogs/SettingsControlIds.h"

using namespace settings_ids;

namespace {

const UINT kMakeSheetControls = WM_APP;

RECT ChildRect(HWND parent, HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}

CSettingsSheet::CSettingsSheet(const std::wstring& caption, HWND parent)
    : tk::CPropertySheet(caption),
      m_working(),
      m_page1(m_working, m_accepted),
      m_page2(m_working, m_accepted),
      m_parent(parent)
{
    // The pages are already bound to m_working, so the current record is assigned into that same
    // object, before either page is added.
    m_working = CurrentSettings();
    SetApplyButton(false);
    AddPage(m_page1);
    AddPage(m_page2);
}

bool CSettingsSheet::Run()
{
    // The flag outlives DoModal, so a second Run would otherwise start with the acceptance of the
    // first.
    m_accepted = false;
    const Result result = DoModal(m_parent);
    return m_accepted && result != Result::kFailed;
}

bool CSettingsSheet::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case kMakeSheetControls:
        Initialise();
        result = 0;
        return true;
    case WM_TIMER:
        result = OnTimer(wParam);
        return IsMsgHandled();
    case WM_COMMAND:
        if (LOWORD(wParam) != kDefaultsButton || HIWORD(wParam) != BN_CLICKED)
            return false;
        result = OnDefaults();
        return IsMsgHandled();
    case WM_DESTROY:
        // The message is still reported as unhandled, so the default destruction handling follows.
        KillTimer(m_hwnd, kSheetTimer);
        return false;
    default:
        return false;
    }
}

void CSettingsSheet::OnInitialized()
{
    // The first page may have asked before the sheet was ours.
    Initialise();
}

void CSettingsSheet::Initialise()
{
    // Both set-up paths may arrive here, and a second pass would make a second button. Without a
    // window the flag stays clear, so a later call can still do the work.
    if (m_initialised || m_hwnd == nullptr)
        return;
    m_initialised = true;
    HWND tab = PropSheet_GetTabControl(m_hwnd);
    HFONT tabFont = reinterpret_cast<HFONT>(SendMessageW(tab, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (tabFont != nullptr && GetObjectW(tabFont, sizeof(font), &font) != 0) {
        font.lfWeight = FW_BOLD;
        // WM_SETFONT does not pass ownership, so m_tabFont has to keep the bold font alive while
        // the tab control uses it.
        m_tabFont.Reset(CreateFontIndirectW(&font));
        SendMessageW(tab, WM_SETFONT, reinterpret_cast<WPARAM>(m_tabFont.Get()), TRUE);
    }
    CentreOverParent();
    CreateDefaultsButton();
    SetTimer(m_hwnd, kSheetTimer, kSheetPeriod, nullptr);
}

void CSettingsSheet::CentreOverParent()
{
    RECT area{};
    if (m_parent == nullptr || !GetWindowRect(m_parent, &area))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT sheet{};
    GetWindowRect(m_hwnd, &sheet);
    const int width = sheet.right - sheet.left;
    const int height = sheet.bottom - sheet.top;
    // A parent reaching from 100 to 900 and a sheet 400 wide give x = 100 + (800 - 400) / 2 = 300.
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSettingsSheet::CreateDefaultsButton()
{
    HWND ok = GetDlgItem(m_hwnd, IDOK);
    HWND tab = PropSheet_GetTabControl(m_hwnd);
    if (ok == nullptr || tab == nullptr)
        return;
    const RECT okRect = ChildRect(m_hwnd, ok);
    const RECT tabRect = ChildRect(m_hwnd, tab);
    m_defaultsButton = CreateWindowExW(0, L"BUTTON", SettingsText(kDefaultsText).c_str(),
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, tabRect.left, okRect.top,
                                       okRect.right - okRect.left, okRect.bottom - okRect.top, m_hwnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDefaultsButton)),
                                       tk::ToolkitInstance(), nullptr);
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
    for (HWND button : {m_defaultsButton, ok, GetDlgItem(m_hwnd, IDCANCEL)})
        if (button != nullptr)
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), TRUE);
}

LRESULT CSettingsSheet::OnTimer(WPARAM id)
{
    if (id != kSheetTimer) {
        SetMsgHandled(false);
        return 0;
    }
    for (CSettingsPageBase* page : {static_cast<CSettingsPageBase*>(&m_page1), static_cast<CSettingsPageBase*>(&m_page2)})
        if (page->Hwnd() != nullptr)
            page->Save();
    if (m_defaultsButton != nullptr) {
        const bool differs = m_working != m_defaults;
        // EnableWindow is called only on a change, because this runs at every tick.
        if ((IsWindowEnabled(m_defaultsButton) != FALSE) != differs)
            EnableWindow(m_defaultsButton, differs ? TRUE : FALSE);
    }
    return 0;
}

LRESULT CSettingsSheet::OnDefaults()
{
    // The made pages must be loaded too: with only the record reset, the next tick's Save would
    // write their old radio buttons and check boxes back over the defaults.
    for (CSettingsPageBase* page : {static_cast<CSettingsPageBase*>(&m_page1), static_cast<CSettingsPageBase*>(&m_page2)})
        if (page->Hwnd() != nullptr)
            page->Load(m_defaults);
    // The whole record, placement and column widths too: OK after
    // "Defaults" also gives the result window its first layout back.
    m_working = m_defaults;
    return 0;
}
