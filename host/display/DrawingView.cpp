/*
 * Holds the one current view and passes each change on. The methods that alter the view take a
 * copy of the transform, change the copy and hand it to setTransform, which stores it under the
 * mutex and then, with the mutex released, publishes the system variables and asks for a paint.
 * Painters are likewise copied under the lock and called outside it.
 */
#include "host/display/DrawingView.h"

#include "host/editor/PointSnap.h"
#include "host/editor/SystemVariables.h"

namespace host {

namespace {

// Goes through setInternal with values marked read-only.
void Publish(const ViewTransform& view)
{
    SystemVariables& vars = SystemVariables::instance();
    SystemVariables::Value screen;
    screen.type = RTPOINT;
    screen.point[0] = view.screenWidth();
    screen.point[1] = view.screenHeight();
    screen.readOnly = true;
    vars.setInternal(L"SCREENSIZE", screen);

    SystemVariables::Value size;
    size.type = RTREAL;
    size.number = view.height();
    size.readOnly = true;
    vars.setInternal(L"VIEWSIZE", size);

    SystemVariables::Value center;
    center.type = RT3DPOINT;
    center.point[0] = view.centerX();
    center.point[1] = view.centerY();
    center.readOnly = true;
    vars.setInternal(L"VIEWCTR", center);
}

}

DrawingView& DrawingView::instance()
{
    static DrawingView s_instance;
    return s_instance;
}

DrawingView::DrawingView()
{
    // Publishes the default view, so the variables have values before a window sets a size: 800 by
    // 600 pixels and a height of 10.
    Publish(m_transform);
    // The callback asks for the transform at each call, so snapping follows later zooms instead of
    // keeping the pixel size of this moment.
    PointSnap::setPixelSize([this] { return transform().pixelSize(); });
}

ViewTransform DrawingView::transform() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transform;
}

void DrawingView::setTransform(const ViewTransform& transform)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_transform = transform;
    }
    changed(transform);
}

void DrawingView::setScreen(int width, int height)
{
    ViewTransform view = transform();
    view.setScreen(width, height);
    setTransform(view);
}

void DrawingView::zoomAt(double px, double py, double factor)
{
    ViewTransform view = transform();
    view.zoomAt(px, py, factor);
    setTransform(view);
}

void DrawingView::pan(double dx, double dy)
{
    ViewTransform view = transform();
    view.pan(dx, dy);
    setTransform(view);
}

// Uses the transform's default margin. A box it rejects leaves the view as it was, yet the
// variables are still published and a paint requested.
void DrawingView::fit(double minX, double minY, double maxX, double maxY)
{
    ViewTransform view = transform();
    view.fit(minX, minY, maxX, maxY);
    setTransform(view);
}

void DrawingView::show(double centerX, double centerY, double width, double height)
{
    ViewTransform view = transform();
    view.show(centerX, centerY, width, height);
    setTransform(view);
}

void DrawingView::setPainters(std::function<void()> repaint, std::function<void()> invalidate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_repaint = std::move(repaint);
    m_invalidate = std::move(invalidate);
}

void DrawingView::repaint() const
{
    std::function<void()> painter;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Calling a copy after unlocking lets the painter call transform(), which takes the same
        // mutex.
        painter = m_repaint;
    }
    if (painter)
        painter();
}

void DrawingView::invalidate() const
{
    std::function<void()> painter;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        painter = m_invalidate;
    }
    if (painter)
        painter();
}

void DrawingView::changed(const ViewTransform& transform)
{
    // Published before the paint request, so a painter that runs at once finds the variables
    // already matching the view.
    Publish(transform);
    invalidate();
}

}
