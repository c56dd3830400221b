#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "toolkit/CGdiObject.h"
#include "toolkit/CWindowImplBase.h"

// The in-place edit field of a list's edit column, laid over the cell.  It
// ends when it loses the focus, which Tab, Enter and Escape give back to
// the list, and reports its text and the key that ended it to the list.
class CListEdit : public tk::CWindowImplBase
{
public:
    // cell: the cell's rectangle in the list's client coordinates.
    bool Create(HWND list, int row, int position, const RECT& cell, std::uint32_t flags, const std::wstring& text);
    // Whether the character may be typed; a sign toggle happens here.
    bool FilterChar(wchar_t ch);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    void End();

    HWND m_list = nullptr;
    int m_row = -1;
    int m_position = -1;
    std::uint32_t m_flags = 0;
    WORD m_key = 0;
    tk::CFont m_font;
};
