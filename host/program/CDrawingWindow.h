#pragma once
#include <windows.h>

#include "toolkit/CWindowImplBase.h"

namespace host {

// The document window: shows the drawing, reports the cursor to the input
// point monitors, turns clicks into picks for a waiting prompt (at the
// command prompt a click selects into the pick-first set), zooms with the
// wheel at the cursor, pans while the middle button is held and zooms to
// the extents on its double click.  Keys typed here go to the command line.
class CDrawingWindow : public tk::CWindowImplBase
{
public:
    // Where typed characters go (the command line's input).
    void SetKeyTarget(HWND target) { m_keyTarget = target; }
    // Paints the view into a memory bitmap of the client size (screenshots).
    HBITMAP RenderBitmap() const;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    LRESULT OnPaint();
    LRESULT OnPrintClient(HDC dc);
    LRESULT OnSize(int width, int height);
    LRESULT OnMouseMove(int x, int y);
    LRESULT OnMouseLeave();
    LRESULT OnLeftButtonDown(int x, int y, WPARAM keys);
    LRESULT OnMiddleButtonDown(int x, int y);
    LRESULT OnMiddleButtonUp();
    LRESULT OnMiddleButtonDoubleClick();
    LRESULT OnMouseWheel(int screenX, int screenY, int delta);
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnChar(WPARAM character, LPARAM flags);

    void PaintInto(HDC dc, int width, int height) const;

    HWND m_keyTarget = nullptr;
    bool m_panning = false;
    bool m_tracking = false;
    POINT m_panFrom{};
};

}
