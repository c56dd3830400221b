#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/CContainedWindow.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/CVisualStyles.h"
#include "toolkit/CWindowImplBase.h"

// The in-place combo box of a list's combo column, laid over the cell with
// the column's texts: a drop-down list, or editable with an edit field that
// takes the edit field's keys and character rules.  It draws itself over
// the list's own picture: the selection field (drop-down list) and its
// button, themed or plain.  It ends when it loses the focus and reports the
// text and the ending key to the list.
class CListCombo : public tk::CWindowImplBase
{
public:
    CListCombo();

    // cell: the cell's rectangle in the list's client coordinates.
    bool Create(HWND list, int row, int position, const RECT& cell, std::uint32_t flags, const std::wstring& text,
                bool themed, const std::vector<std::wstring>& texts);

    HWND EditField() const { return m_editField.Hwnd(); }
    const RECT& ItemRect() const { return m_itemRect; }
    const RECT& ButtonRect() const { return m_buttonRect; }
    bool IsHot() const { return m_hot; }
    // The themed look: asked for and the combo box style at hand.
    bool DrawsThemed() const { return m_themed && static_cast<bool>(m_theme); }
    COLORREF HighlightColour() const { return m_highlight; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    static constexpr DWORD kEditFieldMap = 1;

    bool OnEditFieldMessage(UINT message, WPARAM wParam, LRESULT& result);
    bool OnKeyChar(WPARAM ch, LRESULT& result);
    void OnPaint();
    void DrawButton(HDC dc) const;
    bool IsEditable() const;
    std::wstring Text() const;
    void End();

    HWND m_list = nullptr;
    int m_row = -1;
    int m_position = -1;
    std::uint32_t m_flags = 0;
    WORD m_key = 0;
    bool m_themed = false;
    bool m_swapped = false;
    bool m_hot = false;
    COLORREF m_highlight = 0;
    COLORREF m_highlightText = 0;
    RECT m_itemRect{};
    RECT m_buttonRect{};
    tk::CTheme m_theme;
    tk::CFont m_font;
    tk::CContainedWindow m_editField;
};
