#pragma once
#include <windows.h>

#include "toolkit/CGdiObject.h"
#include "toolkit/CWindowImplBase.h"

// The red pair of arrows that marks where a dragged header column would
// land: a disabled pop-up owned by the list, shaped by its window region,
// reaching 10 pixels above and below the header.
class CDropArrows : public tk::CWindowImplBase
{
public:
    static constexpr int kWidth = 12;

    bool Create(HWND owner, int headerHeight);
    // Centres the marker on the point (screen coordinates); false when
    // there is no marker window.
    bool Show(POINT point);
    void Hide();
    int Height() const { return m_height; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    LRESULT OnEraseBackground(HDC dc);

    tk::CBrush m_brush;
    int m_height = 0;
};
