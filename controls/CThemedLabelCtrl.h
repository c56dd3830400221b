#pragma once
#include <windows.h>

#include "toolkit/CGdiObject.h"
#include "toolkit/CWindowImplBase.h"

// A static text that draws its text transparently over a copy of what its
// dialog paints behind it, so that it sits cleanly on a themed or gradient
// background.  Either attached to a static control of a dialog template or
// created as a window of its own (a superclass of STATIC); the static
// control's procedure gets what the label does not handle.
class CThemedLabelCtrl : public tk::CWindowImplBase
{
public:
    // Longest text drawn; the rest is cut.
    static constexpr int kMaxTextLength = 599;

    bool Attach(HWND hwnd);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    void SetTextColor(COLORREF colour);
    COLORREF TextColor() const { return m_LabelTextColor; }
    UINT Format() const { return m_LabelFormat; }
    HFONT Font() const { return m_LabelFont; }
    HWND BackgroundWindow() const { return m_BackgroundWindow; }

    // A pattern brush holding the background window's painting under the
    // label, aligned so that filling the label's client area with it gives
    // back exactly what lies behind the label.  Owned by the caller; null
    // when it cannot be made.
    static HBRUSH MakeParentBackgroundBrush(HWND label, HWND background);

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    void InitLabel();
    LRESULT OnCreate();
    LRESULT OnMoveOrSize();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(HDC dc);
    LRESULT OnPrintClient(HDC dc);
    LRESULT OnSetFont(WPARAM wParam);
    void DoPaint(HDC dc);

    HWND m_BackgroundWindow = nullptr;
    tk::CBrush m_BackBrush;
    HFONT m_LabelFont = nullptr;
    COLORREF m_LabelTextColor = RGB(0, 0, 0);
    UINT m_LabelFormat = DT_SINGLELINE | DT_NOPREFIX;
};
