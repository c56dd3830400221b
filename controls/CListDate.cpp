#include "controls/CListDate.h"

#include <commctrl.h>
#include <olectl.h>

#include <string>

#include "controls/ListEditFilter.h"
#include "controls/ListEditorSupport.h"

namespace {

std::wstring LocaleText(LCTYPE what)
{
    wchar_t text[128] = L"";
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, what, text, 128) > 0 ? std::wstring(text) : std::wstring();
}

}

tk::WindowClassInfo CListDate::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"ListDate";
    info.baseClassName = DATETIMEPICK_CLASSW;
    return info;
}

bool CListDate::Create(HWND list, int row, int position, const RECT& cell, std::uint32_t flags,
                       const SYSTEMTIME& date)
{
    DestroyWindow();
    m_list = list;
    m_row = row;
    m_position = position;
    m_flags = flags;
    m_key = 0;
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_DATE_CLASSES};
    InitCommonControlsEx(&classes);
    DWORD style = WS_CHILD | WS_CLIPCHILDREN;
    if (flags & kEditTimeOnly)
        style |= DTS_UPDOWN;
    if (flags & kEditNoDate)
        style |= DTS_SHOWNONE;
    const RECT place{cell.left + 3, cell.top + 2, cell.right - 3, cell.bottom - 2};
    if (tk::CWindowImplBase::Create(list, place, L"", style) == nullptr)
        return false;
    // The picker gives itself a sunken edge; in a cell it has none.
    const LONG_PTR exStyle = GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE);
    if (exStyle & WS_EX_CLIENTEDGE) {
        SetWindowLongPtrW(m_hwnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
        SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (!m_font)
        m_font.Reset(CreateEditorFont());
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    SendMessageW(m_hwnd, DTM_SETMCFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    std::wstring format;
    if (flags & kEditDateOnly)
        format = LocaleText(LOCALE_SSHORTDATE);
    else if (flags & kEditTimeOnly)
        format = LocaleText(LOCALE_STIMEFORMAT);
    else
        format = LocaleText(LOCALE_SSHORTDATE) + L" " + LocaleText(LOCALE_STIMEFORMAT);
    SendMessageW(m_hwnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
    if (date.wYear == 0) {
        SendMessageW(m_hwnd, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    } else {
        SYSTEMTIME shown = date;
        if (flags & kEditTimeOnly) {
            // Only the time is edited: the day stays the one the picker
            // holds.
            SYSTEMTIME current{};
            if (SendMessageW(m_hwnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&current)) == GDT_VALID) {
                shown.wYear = current.wYear;
                shown.wMonth = current.wMonth;
                shown.wDay = current.wDay;
                shown.wDayOfWeek = current.wDayOfWeek;
            }
        }
        SendMessageW(m_hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
    }
    ShowWindow(m_hwnd, SW_SHOW);
    SetFocus(m_hwnd);
    return true;
}

bool CListDate::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
    switch (message) {
    case WM_GETDLGCODE:
        result = DLGC_WANTALLKEYS;
        return true;
    case WM_CHAR:
        if (!IsEndingKey(wParam))
            return false;
        m_key = static_cast<WORD>(wParam);
        SetFocus(m_list);
        result = 0;
        return true;
    case OCM_NOTIFY:
        // The month calendar had the focus while it was open.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == DTN_CLOSEUP)
            SetFocus(m_hwnd);
        return false;
    case WM_KILLFOCUS:
        result = DefWindowProc();
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        return true;
    default:
        return false;
    }
}

void CListDate::OnKillFocus(HWND focus)
{
    HWND calendar = reinterpret_cast<HWND>(SendMessageW(m_hwnd, DTM_GETMONTHCAL, 0, 0));
    if (calendar != nullptr && focus != nullptr && (focus == calendar || IsChild(calendar, focus)))
        return;
    if (GetFocus() == m_hwnd)
        return;
    End();
}

void CListDate::End()
{
    HWND calendar = reinterpret_cast<HWND>(SendMessageW(m_hwnd, DTM_GETMONTHCAL, 0, 0));
    if (calendar != nullptr)
        ShowWindow(calendar, SW_HIDE);
    SYSTEMTIME date{};
    const bool chosen = SendMessageW(m_hwnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) == GDT_VALID;
    if (!chosen)
        date = SYSTEMTIME{};
    if (m_flags & kEditDateOnly) {
        date.wHour = 0;
        date.wMinute = 0;
        date.wSecond = 0;
        date.wMilliseconds = 0;
    } else if (m_flags & kEditTimeOnly) {
        date.wYear = 0;
        date.wMonth = 0;
        date.wDay = 0;
        date.wDayOfWeek = 0;
    }
    SendEndEdit(m_hwnd, m_row, m_position, m_key, chosen ? L"1" : L"0", &date);
    ShowWindow(m_hwnd, SW_HIDE);
}
