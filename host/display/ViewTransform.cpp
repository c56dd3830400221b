/*
 * Converts between pixels and drawing units from three values: screen size, centre and visible
 * height. One scale, height divided by screen height, serves both axes, so the visible width
 * follows from the screen's shape. Zooming, panning and fitting only move the centre or change the
 * height.
 */
#include "host/display/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace host {

void ViewTransform::setScreen(int width, int height)
{
    // A minimised or not yet sized window reports 0; the view keeps a
    // screen of at least one pixel so that its scale stays finite.
    m_screenWidth = std::max(width, 1);
    m_screenHeight = std::max(height, 1);
}

void ViewTransform::setView(double centerX, double centerY, double height)
{
    m_centerX = centerX;
    m_centerY = centerY;
    // A height that is not finite keeps the old one; zero or negative becomes kMinHeight, so
    // pixelSize() never reaches zero here.
    m_height = std::isfinite(height) ? std::max(height, kMinHeight) : m_height;
}

// With the default view a unit is 60 pixels, so drawing point (1, 1) lands on pixel (460, 240).
void ViewTransform::toScreen(double x, double y, double& px, double& py) const
{
    const double scale = 1.0 / pixelSize();
    px = m_screenWidth / 2.0 + (x - m_centerX) * scale;
    py = m_screenHeight / 2.0 - (y - m_centerY) * scale;
}

void ViewTransform::toDrawing(double px, double py, double& x, double& y) const
{
    const double size = pixelSize();
    x = m_centerX + (px - m_screenWidth / 2.0) * size;
    y = m_centerY - (py - m_screenHeight / 2.0) * size;
}

void ViewTransform::zoomAt(double px, double py, double factor)
{
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    double x = 0.0;
    double y = 0.0;
    toDrawing(px, py, x, y);
    m_height = std::max(m_height / factor, kMinHeight);
    double nx = 0.0;
    double ny = 0.0;
    toDrawing(px, py, nx, ny);
    // Shifts the centre by how far the point under the pixel moved. In the default view pixel
    // (460, 300) is x = 1; after factor 2 it would be 0.5, so the centre moves to 0.5.
    m_centerX += x - nx;
    m_centerY += y - ny;
}

void ViewTransform::pan(double dx, double dy)
{
    m_centerX -= dx * pixelSize();
    m_centerY += dy * pixelSize();
}

void ViewTransform::fit(double minX, double minY, double maxX, double maxY, double margin)
{
    if (!(minX <= maxX) || !(minY <= maxY))
        return;
    const double width = (maxX - minX) * (1.0 + 2.0 * margin);
    const double height = (maxY - minY) * (1.0 + 2.0 * margin);
    const double centerX = (minX + maxX) / 2.0;
    const double centerY = (minY + maxY) / 2.0;
    // Only a single point stops here; a horizontal or vertical line still has one extent to fit.
    if (width <= 0.0 && height <= 0.0) {
        setView(centerX, centerY, m_height);
        return;
    }
    show(centerX, centerY, width, height);
}

void ViewTransform::show(double centerX, double centerY, double width, double height)
{
    const double aspect = static_cast<double>(m_screenHeight) / m_screenWidth;
    // The width is turned into the height it needs: 40 by 10 units on 800 by 600 pixels needs 40 *
    // 0.75 = 30, which wins over 10.
    setView(centerX, centerY, std::max(height, width * aspect));
}

}
