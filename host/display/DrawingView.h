#pragma once
#include <functional>
#include <mutex>

#include "host/HostApi.h"
#include "host/display/ViewTransform.h"

namespace host {

// The view of the host's one viewport (CVPORT): the transform the drawing
// window paints with, and the view system variables, which always follow
// it (SCREENSIZE in pixels, VIEWSIZE and VIEWCTR in drawing units).  The
// window installs how to repaint; without a window nothing is painted and
// the view is still kept.
class HOST_API DrawingView
{
public:
    static DrawingView& instance();

    ViewTransform transform() const;
    void setTransform(const ViewTransform& transform);

    void setScreen(int width, int height);
    void zoomAt(double px, double py, double factor);
    void pan(double dx, double dy);
    // Shows the box (drawing extents) whole; an empty drawing keeps the view.
    void fit(double minX, double minY, double maxX, double maxY);
    void show(double centerX, double centerY, double width, double height);

    // repaint draws now, before returning (the view set from a monitor's
    // call is on the screen when the call ends); invalidate asks for a
    // paint when the message loop gets to it.
    void setPainters(std::function<void()> repaint, std::function<void()> invalidate);
    void repaint() const;
    void invalidate() const;

private:
    DrawingView();
    void changed(const ViewTransform& transform);

    mutable std::mutex m_mutex;
    ViewTransform m_transform;
    std::function<void()> m_repaint;
    std::function<void()> m_invalidate;
};

}
