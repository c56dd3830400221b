#include "controls/CListEdit.h"

#include "controls/ListEditFilter.h"
#include "controls/ListEditorSupport.h"

tk::WindowClassInfo CListEdit::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"ListEdit";
    info.baseClassName = L"EDIT";
    return info;
}

bool CListEdit::Create(HWND list, int row, int position, const RECT& cell, std::uint32_t flags,
                       const std::wstring& text)
{
    DestroyWindow();
    m_list = list;
    m_row = row;
    m_position = position;
    m_flags = flags;
    m_key = 0;
    DWORD style = WS_CHILD | ES_AUTOHSCROLL;
    if (flags & kEditUpperCase)
        style |= ES_UPPERCASE;
    if (flags & (kEditInteger | kEditDecimal))
        style |= ES_RIGHT;
    const RECT place{cell.left + 2, cell.top + 3, cell.right - 3, cell.bottom - 2};
    if (tk::CWindowImplBase::Create(list, place, L"", style) == nullptr)
        return false;
    if (!m_font)
        m_font.Reset(CreateEditorFont());
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    SendMessageW(m_hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(5, 5));
    SetWindowTextW(m_hwnd, text.c_str());
    ShowWindow(m_hwnd, SW_SHOW);
    SendMessageW(m_hwnd, EM_SETSEL, 0, -1);
    SendMessageW(m_hwnd, EM_SCROLLCARET, 0, 0);
    SetFocus(m_hwnd);
    return true;
}

bool CListEdit::FilterChar(wchar_t ch) { return FilterEditFieldChar(m_hwnd, ch, m_flags); }

bool CListEdit::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD)
{
    switch (message) {
    case WM_GETDLGCODE:
        result = DLGC_WANTALLKEYS;
        return true;
    case WM_CHAR:
        if (IsEndingKey(wParam)) {
            m_key = static_cast<WORD>(wParam);
            SetFocus(m_list);
            result = 0;
            return true;
        }
        if (!FilterChar(static_cast<wchar_t>(wParam))) {
            result = 0;
            return true;
        }
        return false;
    case WM_KILLFOCUS:
        result = DefWindowProc();
        End();
        return true;
    default:
        return false;
    }
}

void CListEdit::End()
{
    SendEndEdit(m_hwnd, m_row, m_position, m_key, WindowText(m_hwnd), nullptr);
    ShowWindow(m_hwnd, SW_HIDE);
}
