#pragma once
#include <windows.h>

#include <cstdint>

#include "toolkit/CGdiObject.h"
#include "toolkit/CWindowImplBase.h"

// The in-place date and time picker of a list's date column, laid over the
// cell: a date, a time (with spin buttons) or both, in the user's formats,
// with a check box for "no date" where the column allows it.  It ends when
// it loses the focus to anything but its own month calendar and reports
// "1" (a date) or "0" (none) with the date and the ending key to the list.
class CListDate : public tk::CWindowImplBase
{
public:
    // cell: the cell's rectangle in the list's client coordinates; a date
    // of year 0 is no date.
    bool Create(HWND list, int row, int position, const RECT& cell, std::uint32_t flags, const SYSTEMTIME& date);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    void OnKillFocus(HWND focus);
    void End();

    HWND m_list = nullptr;
    int m_row = -1;
    int m_position = -1;
    std::uint32_t m_flags = 0;
    WORD m_key = 0;
    tk::CFont m_font;
};
