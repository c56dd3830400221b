/*
 * Runs the life of a settings page and gives derived pages their control helpers. On creation it
 * makes the fonts, lets the page set its captions, loads the working record and starts a timer; on
 * destruction it stops the timer and saves. Leaving or applying a page runs Validate and then
 * Save, and leaving is refused while a needed value is missing. The pages share one working record
 * by reference, and m_accepted tells its owner that the changes were applied.
 */
#include "dialogs/CSettingsPageBase.h"

#include <boost/format.hpp>

#include "core/CAppState.h"
#include "core/EditValidators.h"
#include "core/Warnings.h"
#include "dialogs/SettingsControlIds.h"

std::wstring SettingsText(int id)
{
    // Without the application state every text is empty, and the pages still open.
    return g_appState != nullptr ? g_appState->GetText(id) : std::wstring();
}

CSettingsPageBase::CSettingsPageBase(UINT templateId, std::wstring title, CSettingsData& working, bool& accepted)
    : tk::CPropertyPage(templateId, std::move(title)), m_working(working), m_accepted(accepted)
{
}

bool CSettingsPageBase::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result,
                                             DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_INITDIALOG:
        result = OnInitDialog();
        return IsMsgHandled();
    case WM_TIMER:
        result = OnTimer(wParam);
        return IsMsgHandled();
    case WM_DESTROY:
        result = OnDestroy();
        return IsMsgHandled();
    // WM_DRAWITEM and WM_COMMAND of the colour button go back to it by the
    // page's default reflection.
    default:
        return false;
    }
}

LRESULT CSettingsPageBase::OnInitDialog()
{
    // The order matters: OnInit sends the fonts to the controls, and the timer starts last so that
    // no tick validates edits Load has not filled.
    MakeFonts();
    OnInit();
    Load(m_working);
    SetTimer(m_hwnd, kPageTimer, kPagePeriod, nullptr);
    return TRUE;
}

LRESULT CSettingsPageBase::OnTimer(WPARAM id)
{
    if (id != kPageTimer) {
        // Another timer's tick is reported as not handled and passes on.
        SetMsgHandled(false);
        return 0;
    }
    OnTimerTick();
    return 0;
}

LRESULT CSettingsPageBase::OnDestroy()
{
    KillTimer(m_hwnd, kPageTimer);
    // The child controls still exist during WM_DESTROY, so their states can be read here.
    Save();
    m_boldFont.Reset();
    m_editFont.Reset();
    return 0;
}

bool CSettingsPageBase::OnKillActive()
{
    Validate();
    Save();
    const NeededValue needed = FindNeededValue();
    // An editId of 0 means that nothing is missing; otherwise the user is warned and the focus
    // goes to the edit, and false keeps the page active.
    if (needed.editId == 0)
        return true;
    const std::wstring name = SettingsText(needed.groupTextId) + L": " + SettingsText(needed.captionTextId);
    ShowWarning((boost::wformat(SettingsText(settings_ids::kNeedsValueText)) % name).str());
    HWND edit = Item(needed.editId);
    SetFocus(edit);
    SelectEditEnd(edit);
    return false;
}

// Does not look for missing values: a property sheet sends the active page its kill-active
// notification before it applies.
bool CSettingsPageBase::OnApply()
{
    Validate();
    Save();
    m_accepted = true;
    return true;
}

void CSettingsPageBase::MakeFonts()
{
    HFONT pageFont = reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (pageFont == nullptr || GetObjectW(pageFont, sizeof(font), &font) == 0)
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    LOGFONTW bold = font;
    bold.lfWeight = FW_BOLD;
    m_boldFont.Reset(CreateFontIndirectW(&bold));
    // One step up from the dialog font: numbers and names read more easily.
    LOGFONTW larger = font;
    // A negative height counts character height and a positive one cell height, so growing means
    // moving away from zero: -11 becomes -12, and 13 becomes 14.
    larger.lfHeight = font.lfHeight < 0 ? font.lfHeight - 1 : font.lfHeight + 1;
    m_editFont.Reset(CreateFontIndirectW(&larger));
}

void CSettingsPageBase::SetCaption(int controlId, int textId)
{
    SetDlgItemTextW(m_hwnd, controlId, SettingsText(textId).c_str());
}

void CSettingsPageBase::SetGroupCaption(int controlId, int textId)
{
    SetCaption(controlId, textId);
    if (m_boldFont)
        SendMessageW(Item(controlId), WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont.Get()), FALSE);
}

void CSettingsPageBase::SetEditFont(int controlId)
{
    if (m_editFont)
        SendMessageW(Item(controlId), WM_SETFONT, reinterpret_cast<WPARAM>(m_editFont.Get()), FALSE);
}

int CSettingsPageBase::RadioIndex(std::initializer_list<int> ids) const
{
    int index = 0;
    for (int id : ids) {
        if (IsDlgButtonChecked(m_hwnd, id) == BST_CHECKED)
            return index;
        ++index;
    }
    // No button is checked, which SetRadioIndex would ignore if it were passed back.
    return -1;
}

void CSettingsPageBase::SetRadioIndex(std::initializer_list<int> ids, int index)
{
    if (index < 0 || index >= static_cast<int>(ids.size()))
        return;
    int i = 0;
    // Every button is written, so the old choice is cleared too: index 1 of three gives unchecked,
    // checked, unchecked.
    for (int id : ids)
        CheckDlgButton(m_hwnd, id, i++ == index ? BST_CHECKED : BST_UNCHECKED);
}

bool CSettingsPageBase::IsChecked(int controlId) const
{
    // An indeterminate check box counts as not checked.
    return IsDlgButtonChecked(m_hwnd, controlId) == BST_CHECKED;
}

void CSettingsPageBase::SetEditText(int controlId, const std::wstring& text)
{
    SetDlgItemTextW(m_hwnd, controlId, text.c_str());
}

void CSettingsPageBase::EnableItem(int controlId, bool enabled)
{
    HWND item = Item(controlId);
    // Pages call this on every tick, so the window is touched only when its state really changes.
    if ((IsWindowEnabled(item) != FALSE) != enabled)
        EnableWindow(item, enabled ? TRUE : FALSE);
}
