/*
 * Checks that setting the current view updates the view variables and repaints at once, and that a
 * monitor which itself sets the view is not entered again by that repaint. Both tests work on
 * process-wide objects (the drawing view, the input queue, the system variables), so they install
 * their own painters and take them off at the end. Values are read back through the system
 * variables.
 */
#include "host/display/acedSetCurrentView.h"

#include <gtest/gtest.h>

#include "host/app/AcApDocManager.h"
#include "host/database/AcDbViewTableRecord.h"
#include "host/display/DrawingView.h"
#include "host/editor/AcEdInputPointMonitor.h"
#include "host/editor/InputQueue.h"
#include "host/editor/SystemVariables.h"
#include "host/editor/acedGetPoint.h"

namespace {

// A negative index reads a plain number; 0 and up pick a coordinate of a point variable.
double Variable(const wchar_t* name, int index = -1)
{
    host::SystemVariables::Value value;
    host::SystemVariables::instance().get(name, value);
    return index < 0 ? value.number : value.point[index];
}

AcDbViewTableRecord View(double cx, double cy, double width, double height)
{
    AcDbViewTableRecord view;
    view.setCenterPoint(AcGePoint2d(cx, cy));
    view.setWidth(width);
    view.setHeight(height);
    return view;
}

// Sets the view from its call, as the cursor highlight does; the repaint
// that follows reports the cursor again, as a real window may.
class ViewSettingMonitor : public AcEdInputPointMonitor
{
public:
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint&, AcEdInputPointMonitorResult&) override
    {
        // Counted before the view is set, so a nested call would show up in the total.
        ++calls;
        AcDbViewTableRecord view = View(1, 1, 1, 20);
        acedSetCurrentView(&view, nullptr);
        return Acad::eOk;
    }
    int calls = 0;
};

}

TEST(AcedSetCurrentView, TheViewShowsInTheViewVariables)
{
    host::DrawingView& display = host::DrawingView::instance();
    // The screen's 4 : 3 shape decides how width and height are weighed. The wide view needs a
    // height of 400 * 600 / 800 = 300, more than its own 10. For the captured view, width 1 needs
    // just 0.75, so its 50 stands.
    display.setScreen(800, 600);
    struct Case {
        const char* what;
        double cx, cy, width, height;
        double viewsize;
    };
    const Case cases[] = {
        // A captured view has width 1: its height rules.
        {"captured view", 10, 20, 1, 50, 50},
        {"wide view", 0, 0, 400, 10, 300},
    };
    for (const Case& c : cases) {
        AcDbViewTableRecord view = View(c.cx, c.cy, c.width, c.height);
        int repaints = 0;
        // The painter refers to a counter local to this pass; the next pass replaces it, and the
        // call after the loop removes the last one.
        display.setPainters([&repaints] { ++repaints; }, nullptr);
        ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk) << c.what;
        EXPECT_DOUBLE_EQ(Variable(L"VIEWSIZE"), c.viewsize) << c.what;
        EXPECT_DOUBLE_EQ(Variable(L"VIEWCTR", 0), c.cx) << c.what;
        EXPECT_DOUBLE_EQ(Variable(L"VIEWCTR", 1), c.cy) << c.what;
        EXPECT_DOUBLE_EQ(Variable(L"SCREENSIZE", 1), 600.0) << c.what;
        EXPECT_EQ(repaints, 1) << c.what << ": the view is painted before the call returns";
    }
    // A view without height is refused, as is a null view, each with its own error.
    AcDbViewTableRecord flat = View(0, 0, 1, 0);
    EXPECT_EQ(acedSetCurrentView(&flat, nullptr), Acad::eInvalidInput);
    EXPECT_EQ(acedSetCurrentView(nullptr, nullptr), Acad::eNullPtr);
    display.setPainters(nullptr, nullptr);
}

TEST(AcedSetCurrentView, AMonitorThatSetsTheViewIsNotCalledAgainByTheRepaint)
{
    ViewSettingMonitor monitor;
    AcEdInputPointManager* points = curDoc()->inputPointManager();
    points->addPointMonitor(&monitor);
    // Closes the loop: the monitor sets the view, the view repaints, and the repaint moves the
    // cursor, which would call the monitor again without end if nothing stopped it.
    host::DrawingView::instance().setPainters([points] { points->cursorMoved(AcGePoint3d(9, 9, 0)); }, nullptr);
    host::InputQueue::instance().clear();
    // The pick is queued beforehand, so acedGetPoint finds its answer without a user. Clearing
    // first removes input left by other tests.
    host::InputQueue::instance().pushPick(2, 3, 0, false);
    ads_point result;
    EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint:", result), RTNORM);
    EXPECT_EQ(monitor.calls, 1);
    // The height of 20 set inside the monitor took effect, so only the repeated call was held
    // back, not the view change.
    EXPECT_DOUBLE_EQ(Variable(L"VIEWSIZE"), 20.0);
    host::DrawingView::instance().setPainters(nullptr, nullptr);
    // The monitor lives on the stack and has to be unregistered before it goes out of scope.
    points->removePointMonitor(&monitor);
}
