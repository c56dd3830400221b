#include "controls/CListCombo.h"

#include <olectl.h>
#include <vsstyle.h>

#include "controls/ListDrawing.h"
#include "controls/ListEditFilter.h"
#include "controls/ListEditorSupport.h"
#include "toolkit/CBufferedPaint.h"
#include "toolkit/DeviceContexts.h"

CListCombo::CListCombo() : m_editField(this, kEditFieldMap) {}

tk::WindowClassInfo CListCombo::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"ListCombo";
    info.baseClassName = L"COMBOBOX";
    return info;
}

bool CListCombo::Create(HWND list, int row, int position, const RECT& cell, std::uint32_t flags,
                        const std::wstring& text, bool themed, const std::vector<std::wstring>& texts)
{
    DestroyWindow();
    m_list = list;
    m_row = row;
    m_position = position;
    m_flags = flags;
    m_key = 0;
    m_themed = themed;
    m_hot = false;
    m_swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    m_highlight = GetSysColor(COLOR_HIGHLIGHT);
    m_highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const bool editable = (flags & kEditComboEditable) != 0;
    DWORD style = WS_CHILD | WS_VSCROLL | WS_CLIPCHILDREN | CBS_SORT | CBS_AUTOHSCROLL
        | (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
    if (flags & kEditUpperCase)
        style |= CBS_UPPERCASE;
    const int height = cell.bottom - cell.top;
    const int x = cell.left + (editable ? 1 : 3);
    // The height is that of the drop-down list.
    const RECT place{x, cell.top, cell.right, cell.top + 7 * height};
    if (tk::CWindowImplBase::Create(list, place, L"", style) == nullptr)
        return false;
    if (!m_theme && tk::CVisualStyles::Instance().IsAvailable())
        m_theme.Open(m_hwnd, L"COMBOBOX");
    if (!m_font)
        m_font.Reset(CreateEditorFont());
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (editable && GetComboBoxInfo(m_hwnd, &info) && info.hwndItem != nullptr)
        m_editField.SubclassWindow(info.hwndItem);
    for (const std::wstring& entry : texts)
        SendMessageW(m_hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    if (editable) {
        SetWindowTextW(m_hwnd, text.c_str());
        SendMessageW(m_hwnd, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    } else {
        const LRESULT found = SendMessageW(m_hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(m_hwnd, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
    SendMessageW(m_hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - 6);
    if (GetComboBoxInfo(m_hwnd, &info)) {
        m_itemRect = info.rcItem;
        m_buttonRect = info.rcButton;
        InflateRect(&m_buttonRect, 0, -1);
        OffsetRect(&m_buttonRect, -2, 0);
    }
    ShowWindow(m_hwnd, SW_SHOW);
    SetFocus(m_hwnd);
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return true;
}

bool CListCombo::IsEditable() const { return (m_flags & kEditComboEditable) != 0; }

bool CListCombo::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId)
{
    if (mapId == kEditFieldMap)
        return OnEditFieldMessage(message, wParam, result);
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
        // The edit field's own notifications belong to the combo box (its
        // focus loss becomes the combo box's): they are not reflected back
        // to the field as a toolkit window's would be.
        if (reinterpret_cast<HWND>(lParam) != m_editField.Hwnd() || m_editField.Hwnd() == nullptr)
            return false;
        result = DefWindowProc();
        return true;
    case WM_GETDLGCODE:
        result = DLGC_WANTALLKEYS;
        return true;
    case WM_CHAR:
        return OnKeyChar(wParam, result);
    case OCM_COMMAND:
        if (HIWORD(wParam) != CBN_KILLFOCUS)
            return false;
        End();
        result = 0;
        return true;
    case WM_MOUSEMOVE:
        if (!m_hot) {
            m_hot = true;
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
            TrackMouseEvent(&track);
            InvalidateRect(m_hwnd, &m_buttonRect, FALSE);
        }
        return false;
    case WM_MOUSELEAVE:
        m_hot = false;
        InvalidateRect(m_hwnd, &m_buttonRect, FALSE);
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        InvalidateRect(m_hwnd, &m_buttonRect, FALSE);
        return false;
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT:
        OnPaint();
        result = 0;
        return true;
    default:
        return false;
    }
}

bool CListCombo::OnEditFieldMessage(UINT message, WPARAM wParam, LRESULT& result)
{
    switch (message) {
    case WM_GETDLGCODE:
        result = DLGC_WANTALLKEYS;
        return true;
    case WM_CHAR:
        if (OnKeyChar(wParam, result))
            return true;
        if (!FilterEditFieldChar(m_editField.Hwnd(), static_cast<wchar_t>(wParam), m_flags)) {
            result = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Tab, Enter and Escape give the focus back to the list, which ends the
// edit with that key.
bool CListCombo::OnKeyChar(WPARAM ch, LRESULT& result)
{
    if (!IsEndingKey(ch))
        return false;
    m_key = static_cast<WORD>(ch);
    SetFocus(m_list);
    result = 0;
    return true;
}

std::wstring CListCombo::Text() const
{
    if (IsEditable())
        return WindowText(m_hwnd);
    const LRESULT selected = SendMessageW(m_hwnd, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return std::wstring();
    const LRESULT length = SendMessageW(m_hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length == CB_ERR || length <= 0)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(m_hwnd, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void CListCombo::End()
{
    SendEndEdit(m_hwnd, m_row, m_position, m_key, Text(), nullptr);
    ShowWindow(m_hwnd, SW_HIDE);
}

void CListCombo::OnPaint()
{
    tk::CPaintDC paint(m_hwnd);
    if (paint.Get() == nullptr)
        return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const bool onlyButton = EqualRect(&paint.Paint().rcPaint, &m_buttonRect) != FALSE;
    tk::CBufferedPaint buffer(paint.Get(), client);
    HDC dc = buffer.Get();
    if (!onlyButton) {
        // The list's own picture behind the combo box, so that the cell
        // around the field looks as the list draws it.
        POINT origin{0, 0};
        MapWindowPoints(m_hwnd, m_list, &origin, 1);
        POINT previous{0, 0};
        OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
        SendMessageW(m_list, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
        if (!IsEditable()) {
            FillSolidRect(dc, m_itemRect, m_highlight);
            const std::wstring text = Text();
            RECT area = m_itemRect;
            OffsetRect(&area, 1, 1);
            tk::CSelectObject font(dc, m_font.Get());
            SetTextColor(dc, m_highlightText);
            SetBkMode(dc, TRANSPARENT);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    DrawButton(dc);
}

void CListCombo::DrawButton(HDC dc) const
{
    const int primary = m_swapped ? VK_RBUTTON : VK_LBUTTON;
    const bool pressed = m_hot && GetAsyncKeyState(primary) < 0;
    if (DrawsThemed()) {
        const int state = pressed ? CBXS_PRESSED : (m_hot ? CBXS_HOT : CBXS_NORMAL);
        tk::CVisualStyles::Instance().DrawThemeBackground(m_theme.Get(), dc, CP_DROPDOWNBUTTON, state, m_buttonRect,
                                                          nullptr);
        return;
    }
    RECT button = m_buttonRect;
    DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLDOWN | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0));
}
