#pragma once
#include <windows.h>

#include <string>

#include "toolkit/CDialogImplBase.h"
#include "toolkit/CDialogResize.h"
#include "toolkit/CGdiObject.h"

// The small floating window beside the cursor in the pick mode: net area and
// perimeter of the region under the cursor.  A child of the host's main
// window that never takes the focus, driven by posted messages only.
class CInfoDialog : public tk::CDialogImplBase
{
public:
    // Messages the pick mode, its timer and the input monitor post.
    static constexpr UINT kFollowCursor = WM_USER;
    static constexpr UINT kShowBesideCursor = WM_USER + 1;
    static constexpr UINT kHide = WM_USER + 2;
    static constexpr UINT kShowValues = WM_USER + 3;

    static constexpr UINT kTemplateId = 210;

    CInfoDialog() : tk::CDialogImplBase(kTemplateId) {}
    ~CInfoDialog() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    const std::wstring& AreaText() const { return m_areaText; }
    const std::wstring& PerimeterText() const { return m_perimeterText; }

private:
    LRESULT OnInitDialog();
    void OnFollowCursor();
    void OnShowBesideCursor();
    void OnHide();
    void OnShowValues();
    void Place();
    void SetValues(double area, double perimeter);

    tk::CDialogResize m_resize;
    HWND m_areaLabel = nullptr;
    HWND m_areaValue = nullptr;
    HWND m_perimeterLabel = nullptr;
    HWND m_perimeterValue = nullptr;
    tk::CFont m_valueFont;
    tk::CFont m_labelFont;
    int m_initialWidth = 0;
    int m_widthStep = 0;
    RECT m_initialRect{0, 0, 0, 0};
    // Edge-triggered following: entering the drawing shows the window once,
    // leaving it hides it once.
    bool m_shownByFollow = false;
    bool m_hiddenByFollow = false;
    std::wstring m_areaText;
    std::wstring m_perimeterText;
};

// The info window's handle while the pick mode runs, and whether it is
// shown; the timer reads the latter to decide what to post.
extern HWND g_infoWindow;
extern bool g_infoShown;
// Set while the cursor is outside the drawing area.
extern bool g_cursorOffDrawing;
