#pragma once
#include <windows.h>

#include <string>

#include "toolkit/CGdiObject.h"
#include "toolkit/CToolTipCtrl.h"
#include "toolkit/CWindowImplBase.h"

// The pop-up that shows the whole text of a cell the list cut short, laid
// over the cell while the mouse stays on it.  It holds the mouse capture
// while shown; a click on it reaches the list as a click on the cell under
// it.
class CTitleTip : public tk::CWindowImplBase
{
public:
    bool Create(HWND list, bool themed);
    // text: the rectangle of the cell's text in screen coordinates.  False,
    // and nothing shown, when the text fits.
    bool Show(const RECT& text, const std::wstring& cellText, const std::wstring& toolTipText);
    void Hide();
    bool IsThemed() const { return m_themed; }
    // The themed look: asked for and visual styles at hand.
    bool DrawsThemed() const;
    COLORREF BackColour() const { return m_backColour; }
    COLORREF TextColour() const { return m_textColour; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    static constexpr COLORREF kOuterFrame = RGB(220, 220, 220);
    static constexpr COLORREF kInnerFrame = RGB(245, 245, 245);
    static constexpr COLORREF kGradientTop = RGB(250, 250, 250);
    static constexpr COLORREF kGradientBottom = RGB(235, 235, 235);

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    void OnPaint();
    void RelayMouse(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_list = nullptr;
    bool m_themed = false;
    COLORREF m_backColour = 0;
    COLORREF m_textColour = 0;
    tk::CFont m_font;
    tk::CToolTipCtrl m_toolTip;
    std::wstring m_toolTipText;
    std::wstring m_text;
};
