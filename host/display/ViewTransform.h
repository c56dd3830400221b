#pragma once
#include "host/HostApi.h"

namespace host {

// The plan view of the drawing on a screen of pixels: which drawing point
// lies at the screen's centre and how much drawing height the screen
// shows.  Pixel y grows downwards, drawing y upwards.
class HOST_API ViewTransform
{
public:
    // The smallest height a view may have; zooming further in stops there.
    static constexpr double kMinHeight = 1e-9;

    void setScreen(int width, int height);
    void setView(double centerX, double centerY, double height);

    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    double centerX() const { return m_centerX; }
    double centerY() const { return m_centerY; }
    double height() const { return m_height; }
    double width() const { return m_height * m_screenWidth / m_screenHeight; }
    double pixelSize() const { return m_height / m_screenHeight; }

    void toScreen(double x, double y, double& px, double& py) const;
    void toDrawing(double px, double py, double& x, double& y) const;

    // factor > 1 zooms in; the drawing point under the pixel stays there.
    void zoomAt(double px, double py, double factor);
    // Moves the drawing with the cursor by that many pixels.
    void pan(double dx, double dy);
    // Shows the box whole with a margin of the given fraction on each side;
    // a box without extent keeps the current height around its centre.
    void fit(double minX, double minY, double maxX, double maxY, double margin = 0.05);
    // Shows at least width by height drawing units around the centre.
    void show(double centerX, double centerY, double width, double height);

private:
    int m_screenWidth = 800;
    int m_screenHeight = 600;
    double m_centerX = 0.0;
    double m_centerY = 0.0;
    double m_height = 10.0;
};

}
