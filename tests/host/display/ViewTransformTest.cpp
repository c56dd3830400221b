#include "host/display/ViewTransform.h"

#include <gtest/gtest.h>

namespace {

host::ViewTransform View(double cx, double cy, double height)
{
    host::ViewTransform view;
    view.setScreen(800, 600);
    view.setView(cx, cy, height);
    return view;
}

}

TEST(ViewTransform, MapsDrawingToPixelsAndBack)
{
    struct Case {
        double x, y;   // drawing point
        double px, py; // its pixel in an 800 x 600 view of height 60 around (10, 20)
    };
    const Case cases[] = {
        {10, 20, 400, 300},
        {10, 50, 400, 0},      // the top edge is half the height above the centre
        {50, 20, 800, 300},
        {-30, -10, 0, 600},
    };
    const host::ViewTransform view = View(10, 20, 60);
    for (const Case& c : cases) {
        double px = 0, py = 0, x = 0, y = 0;
        view.toScreen(c.x, c.y, px, py);
        view.toDrawing(c.px, c.py, x, y);
        EXPECT_NEAR(px, c.px, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(py, c.py, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(x, c.x, 1e-9) << c.px << "," << c.py;
        EXPECT_NEAR(y, c.y, 1e-9) << c.px << "," << c.py;
    }
    EXPECT_DOUBLE_EQ(view.pixelSize(), 0.1);
    EXPECT_DOUBLE_EQ(view.width(), 80.0);
}

TEST(ViewTransform, ZoomKeepsThePointUnderTheCursorAndPanFollowsIt)
{
    host::ViewTransform view = View(0, 0, 60);
    double before_x = 0, before_y = 0, after_x = 0, after_y = 0;
    view.toDrawing(100, 150, before_x, before_y);
    view.zoomAt(100, 150, 2.0);
    view.toDrawing(100, 150, after_x, after_y);
    EXPECT_DOUBLE_EQ(view.height(), 30.0);
    EXPECT_NEAR(after_x, before_x, 1e-9);
    EXPECT_NEAR(after_y, before_y, 1e-9);

    // Dragging 10 pixels right and down moves the drawing with the cursor.
    host::ViewTransform panned = View(0, 0, 60);
    panned.pan(10, 10);
    EXPECT_DOUBLE_EQ(panned.centerX(), -1.0);
    EXPECT_DOUBLE_EQ(panned.centerY(), 1.0);

    // Nonsense factors leave the view alone; zooming in stops at the limit.
    host::ViewTransform fixed = View(0, 0, 60);
    fixed.zoomAt(0, 0, 0.0);
    fixed.zoomAt(0, 0, -2.0);
    EXPECT_DOUBLE_EQ(fixed.height(), 60.0);
    fixed.zoomAt(0, 0, 1e300);
    EXPECT_DOUBLE_EQ(fixed.height(), host::ViewTransform::kMinHeight);
}

TEST(ViewTransform, FitShowsTheWholeBox)
{
    struct Case {
        const char* what;
        double minX, minY, maxX, maxY;
        double height, cx, cy;
    };
    const Case cases[] = {
        // 4:3 screen: a tall box is ruled by its height, a wide one by its width.
        {"tall box", 0, 0, 10, 100, 110, 5, 50},
        {"wide box", 0, 0, 400, 10, 330, 200, 5},
        {"a point keeps the height", 7, 8, 7, 8, 60, 7, 8},
    };
    for (const Case& c : cases) {
        host::ViewTransform view = View(0, 0, 60);
        view.fit(c.minX, c.minY, c.maxX, c.maxY, 0.05);
        EXPECT_NEAR(view.height(), c.height, 1e-9) << c.what;
        EXPECT_NEAR(view.centerX(), c.cx, 1e-9) << c.what;
        EXPECT_NEAR(view.centerY(), c.cy, 1e-9) << c.what;
    }
    // A zero-sized screen still gives a finite scale.
    host::ViewTransform empty;
    empty.setScreen(0, 0);
    EXPECT_GT(empty.pixelSize(), 0.0);
}
