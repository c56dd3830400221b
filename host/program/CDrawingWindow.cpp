#include "host/program/CDrawingWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "host/app/AcApDocManager.h"
#include "host/database/AcDbDatabase.h"
#include "host/display/DrawingView.h"
#include "host/editor/InputQueue.h"
#include "host/editor/PromptSession.h"
#include "host/editor/SelectionSets.h"
#include "host/editor/SystemVariables.h"
#include "host/program/DrawingPainter.h"
#include "host/program/ZoomExtents.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/DeviceContexts.h"

namespace host {

namespace {

// One wheel notch zooms by a quarter.
constexpr double kWheelFactor = 1.25;

// Converts a client pixel through the current view transform; the point is always placed at z = 0.
AcGePoint3d DrawingPoint(int x, int y)
{
    double dx = 0.0;
    double dy = 0.0;
    DrawingView::instance().transform().toDrawing(x, y, dx, dy);
    return AcGePoint3d(dx, dy, 0.0);
}

bool PointPromptWaits()
{
    const PromptSession* session = PromptSession::current();
    // The session is read only after waitingForInput has returned true, and the code relies on
    // there being a current session in that case. The order of the two tests must stay.
    return PromptSession::waitingForInput() && session->kind() != PromptSession::Kind::Command;
}

}

tk::WindowClassInfo CDrawingWindow::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"zhost.DrawingWindow";
    info.background = nullptr;
    info.cursor = MAKEINTRESOURCEW(32515); // IDC_CROSS
    return info;
}

bool CDrawingWindow::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_PAINT:
        result = OnPaint();
        return true;
    case WM_PRINTCLIENT:
        result = OnPrintClient(reinterpret_cast<HDC>(wParam));
        return true;
    case WM_ERASEBKGND:
        // The paint covers every pixel; erasing first would only flicker.
        result = 1;
        return true;
    case WM_SIZE:
        result = OnSize(LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_MOUSEMOVE:
        // These macros keep the sign. While a pan holds the capture, the pointer can be left of or
        // above the window, and LOWORD would turn -5 into 65531.
        result = OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_MOUSELEAVE:
        result = OnMouseLeave();
        return true;
    case WM_LBUTTONDOWN:
        result = OnLeftButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
        return true;
    case WM_MBUTTONDOWN:
        result = OnMiddleButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_MBUTTONUP:
        result = OnMiddleButtonUp();
        return true;
    case WM_MBUTTONDBLCLK:
        result = OnMiddleButtonDoubleClick();
        return true;
    case WM_MOUSEWHEEL:
        result = OnMouseWheel(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_KEYDOWN:
        result = OnKeyDown(wParam);
        return true;
    case WM_CHAR:
        result = OnChar(wParam, lParam);
        return true;
    default:
        return false;
    }
}

// Composes the picture in memory and copies it over in one step, so that partial drawing never
// shows. If the memory context or the bitmap cannot be created, nothing is drawn.
void CDrawingWindow::PaintInto(HDC dc, int width, int height) const
{
    tk::CMemoryDC memory(dc);
    // A client area can be empty, so each side is held at 1 pixel or more.
    tk::CBitmap bitmap(CreateCompatibleBitmap(dc, std::max(width, 1), std::max(height, 1)));
    if (memory.Get() == nullptr || !bitmap)
        return;
    {
        // The selection ends with this scope, before the bitmap is destroyed; GDI does not delete
        // a bitmap that is still selected into a device context.
        tk::CSelectObject select(memory.Get(), bitmap.Get());
        DrawingPainter::Paint(memory.Get(), width, height, DrawingView::instance().transform(),
                              curDoc()->database());
        BitBlt(dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
    }
}

// Draws the current client area into a new bitmap. The caller owns the returned handle and has to
// release it with DeleteObject; it is null when the bitmap could not be created.
HBITMAP CDrawingWindow::RenderBitmap() const
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    tk::CWindowDC screen(m_hwnd);
    tk::CMemoryDC memory(screen.Get());
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), std::max<LONG>(client.right, 1),
                                            std::max<LONG>(client.bottom, 1));
    if (memory.Get() == nullptr || bitmap == nullptr)
        return bitmap;
    tk::CSelectObject select(memory.Get(), bitmap);
    DrawingPainter::Paint(memory.Get(), client.right, client.bottom, DrawingView::instance().transform(),
                          curDoc()->database());
    return bitmap;
}

LRESULT CDrawingWindow::OnPaint()
{
    tk::CPaintDC paint(m_hwnd);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    PaintInto(paint.Get(), client.right, client.bottom);
    return 0;
}

LRESULT CDrawingWindow::OnPrintClient(HDC dc)
{
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Draws into the device context that the sender supplied, outside the WM_PAINT cycle.
    PaintInto(dc, client.right, client.bottom);
    return 0;
}

LRESULT CDrawingWindow::OnSize(int width, int height)
{
    // The view has to know the client size, since its transform maps between these pixels and the
    // drawing.
    DrawingView::instance().setScreen(width, height);
    return 0;
}

LRESULT CDrawingWindow::OnMouseMove(int x, int y)
{
    // A leave request is used up by the one WM_MOUSELEAVE it yields, so OnMouseLeave clears the
    // flag and the next move asks again. A request that fails is also repeated on the next move.
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
        m_tracking = TrackMouseEvent(&track) != FALSE;
    }
    // Each move pans by the distance since the previous one and then becomes the new start: x
    // going 100, 110, 115 pans by 10 and then 5. The input point manager gets no cursor moves
    // during a pan.
    if (m_panning) {
        DrawingView::instance().pan(x - m_panFrom.x, y - m_panFrom.y);
        m_panFrom = {x, y};
        return 0;
    }
    curDoc()->inputPointManager()->cursorMoved(DrawingPoint(x, y));
    return 0;
}

LRESULT CDrawingWindow::OnMouseLeave()
{
    m_tracking = false;
    curDoc()->inputPointManager()->cursorLeft();
    return 0;
}

LRESULT CDrawingWindow::OnLeftButtonDown(int x, int y, WPARAM keys)
{
    // Windows does not give a child window the focus on a click by itself; without this, keys
    // would keep going elsewhere.
    SetFocus(m_hwnd);
    const AcGePoint3d point = DrawingPoint(x, y);
    if (PointPromptWaits()) {
        // The Ctrl state travels with the pick, as it is at the moment of the click.
        InputQueue::instance().pushPick(point.x, point.y, point.z, (keys & MK_CONTROL) != 0);
        return 0;
    }
    // At the command prompt a click gathers the pick-first selection, and
    // a click on nothing clears it.
    SelectionSets& sets = SelectionSets::instance();
    const std::shared_ptr<SelectionSource> source = sets.source();
    // With no selection source, or with PICKFIRST at 0, the click leaves the selection as it is.
    if (source == nullptr || SystemVariables::instance().getInt(L"PICKFIRST", 1) == 0)
        return 0;
    // PICKBOX counts pixels, and pixelSize turns them into drawing units, so the pick area keeps
    // its size on screen at any zoom. A PICKBOX of 3 with a pixelSize of 0.5 gives a radius of
    // 1.5.
    const double radius = SystemVariables::instance().getInt(L"PICKBOX", 3) *
                          DrawingView::instance().transform().pixelSize();
    const std::vector<AcDbObjectId> hit = source->atPoint(point, radius);
    // On a hit the present selection is the starting point, so successive clicks add to it. The
    // search below keeps an id from entering twice; clicking a selected object leaves it selected.
    std::vector<AcDbObjectId> pickFirst = hit.empty() ? std::vector<AcDbObjectId>{} : sets.pickFirst();
    for (const AcDbObjectId& id : hit)
        if (std::find(pickFirst.begin(), pickFirst.end(), id) == pickFirst.end())
            pickFirst.push_back(id);
    sets.setPickFirst(pickFirst);
    return 0;
}

LRESULT CDrawingWindow::OnMiddleButtonDown(int x, int y)
{
    m_panning = true;
    m_panFrom = {x, y};
    // The capture keeps moves and the button release coming here when the pointer leaves the
    // window. Without it a release outside would be missed and m_panning would stay set.
    SetCapture(m_hwnd);
    return 0;
}

LRESULT CDrawingWindow::OnMiddleButtonUp()
{
    m_panning = false;
    ReleaseCapture();
    return 0;
}

LRESULT CDrawingWindow::OnMiddleButtonDoubleClick()
{
    ZoomExtents(curDoc()->database());
    return 0;
}

LRESULT CDrawingWindow::OnMouseWheel(int screenX, int screenY, int delta)
{
    POINT point{screenX, screenY};
    // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates, while zoomAt is
    // given a client point.
    ScreenToClient(m_hwnd, &point);
    // The division is done in floating point because fine wheels send parts of a notch. A delta of
    // 120 gives a factor of 1.25, -120 gives 0.8, and 60 about 1.118.
    const double notches = delta / static_cast<double>(WHEEL_DELTA);
    DrawingView::instance().zoomAt(point.x, point.y, std::pow(kWheelFactor, notches));
    return 0;
}

LRESULT CDrawingWindow::OnKeyDown(WPARAM key)
{
    if (key == VK_ESCAPE) {
        InputQueue::instance().pushCancel();
    } else if (key == VK_RETURN && m_keyTarget != nullptr) {
        // The command line takes its line at the key press of Enter, not at
        // its character, so Enter typed over the drawing (after a pick,
        // say) is handed on as the key itself.
        SetFocus(m_keyTarget);
        SendMessageW(m_keyTarget, WM_KEYDOWN, VK_RETURN, 0);
    }
    return 0;
}

LRESULT CDrawingWindow::OnChar(WPARAM character, LPARAM flags)
{
    if (m_keyTarget != nullptr && character != VK_ESCAPE && character != L'\r') {
        SetFocus(m_keyTarget);
        SendMessageW(m_keyTarget, WM_CHAR, character, flags);
    }
    return 0;
}

}
