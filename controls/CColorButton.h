#pragma once
#include <windows.h>
#include <commctrl.h>

#include "controls/ColourPickerLayout.h"
#include "toolkit/CContainedWindow.h"
#include "toolkit/CWindowImplBase.h"

namespace tk {
class IColorDialog;
}

// What the colour button tells its parent, as WM_NOTIFY with its control id.
struct ColorButtonNotify {
    NMHDR hdr;
    int colourValid;
    COLORREF colour;
};

enum : UINT {
    // After an accepted choice that changed the colour.
    ColorNotifyChanged = 0x8000,
    // Before the picker opens.
    ColorNotifyDropDown = 0x8001,
    // After the picker closed.
    ColorNotifyCloseUp = 0x8002,
    // Last, when a choice was accepted.
    ColorNotifyAccepted = 0x8003,
    // Last, when the picker was cancelled.
    ColorNotifyCancelled = 0x8004,
};

// An owner-drawn push button showing a colour swatch and a drop-down arrow.
// A click opens a pop-up picker under it: an "Automatic" row, forty named
// colours with tooltips and a "More Colors..." row for the system's colour
// dialog.  The picker runs its own message loop with the mouse captured;
// the chosen colour becomes the button's and the parent hears of it through
// WM_NOTIFY.  The parent must reflect WM_DRAWITEM and WM_COMMAND back to the
// button.
class CColorButton : public tk::CWindowImplBase
{
public:
    CColorButton();
    ~CColorButton() override;

    // Subclasses a button of a dialog and makes it owner-drawn.
    bool Attach(HWND button);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // CLR_DEFAULT means automatic.
    COLORREF GetColor() const { return m_Color; }
    void SetColor(COLORREF colour) { m_Color = colour; }
    // What automatic shows.
    COLORREF GetDefaultColor() const { return m_DefaultColor; }
    void SetDefaultColor(COLORREF colour) { m_DefaultColor = colour; }
    // The colour the swatch shows: automatic resolved.
    COLORREF GetShownColor() const { return m_Color == CLR_DEFAULT ? m_DefaultColor : m_Color; }
    // An empty or null text removes the row from the picker.
    void SetAutomaticText(const wchar_t* text);
    void SetMoreColorsText(const wchar_t* text);
    bool HasAutomaticText() const;
    bool HasMoreColorsText() const;
    // The dialog "More Colors..." opens; null for the system's, whose custom
    // colours stay for the whole process.
    void SetColourDialog(tk::IColorDialog* dialog) { m_colourDialog = dialog; }

    // The click: notifications, the picker, the choice.  Returns 1.
    LRESULT OnClicked();

    // While the picker is open (tests look at it): its window, tooltip
    // control, layout and cells.
    HWND PickerWindow() const { return m_picker.Hwnd(); }
    HWND PickerTooltip() const { return m_tooltip; }
    const PickerLayout& PickerGeometry() const { return m_layout; }
    int HotCell() const { return m_hotCell; }
    int StartCell() const { return m_startCell; }

private:
    struct PickerColours {
        COLORREF menu = 0;
        COLORREF frame = 0;
        COLORREF hotFill = 0;
        COLORREF hotText = 0;
        COLORREF text = 0;
        COLORREF startFill = 0;
    };

    LRESULT OnMouseMove();
    LRESULT OnMouseLeave();
    LRESULT DrawItem(const DRAWITEMSTRUCT& item);
    LRESULT OnPickerPaint();
    LRESULT OnPickerPaletteChanged(WPARAM wParam);

    void Notify(UINT code);
    bool ShowColourPicker();
    bool CreatePicker();
    void RunPickerLoop();
    void ClosePicker(bool picked);
    void DestroyPicker();
    void LayoutPicker();
    void AddTooltips();
    void SelectPickerCell(int cell);
    void DrawPickerCell(HDC dc, int cell);
    void DrawPicker(HDC dc);
    int HitTestPicker(POINT point) const;
    PickerRows Rows() const { return {HasAutomaticText(), HasMoreColorsText()}; }

    COLORREF m_Color = CLR_DEFAULT;
    COLORREF m_DefaultColor;
    wchar_t* m_AutomaticText = nullptr;
    wchar_t* m_MoreColorsText = nullptr;
    int m_PopupActive = 0;

    tk::CContainedWindow m_picker;
    HWND m_tooltip = nullptr;
    HFONT m_font = nullptr;
    HPALETTE m_palette = nullptr;
    PickerLayout m_layout;
    int m_hotCell = kPickerNoCell;
    int m_startCell = kPickerNoCell;
    COLORREF m_pickedColour = CLR_DEFAULT;
    bool m_picked = false;
    bool m_flatMenu = false;
    int m_edgeX = 2;
    int m_edgeY = 2;
    PickerColours m_colours;
    bool m_mouseTracking = false;
    tk::IColorDialog* m_colourDialog = nullptr;
};
