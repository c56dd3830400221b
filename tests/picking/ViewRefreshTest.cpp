// The current view read from the system variables and set again: the redraw
// after a transient change must show the same view.
#include "picking/ViewRefresh.h"

#include <gtest/gtest.h>

#include "host/database/AcDbViewTableRecord.h"
#include "host/display/DrawingView.h"
#include "host/editor/SystemVariables.h"

namespace {

// The system variables are one shared object, so they are reset on both sides of each test.
class ViewRefreshTest : public testing::Test {
protected:
    void SetUp() override { host::SystemVariables::instance().reset(); }
    void TearDown() override { host::SystemVariables::instance().reset(); }
};

}

TEST_F(ViewRefreshTest, ARedrawKeepsTheView)
{
    host::DrawingView::instance().setScreen(800, 600);
    host::DrawingView::instance().show(40.0, -12.5, 0.0, 25.0);
    double centre[3] = {0, 0, 0};
    double size = 0.0;
    // These reads must succeed before anything is compared. The arrays here and after the redraw
    // all start at zero, so failed reads would agree with each other and prove nothing.
    ASSERT_TRUE(ReadPointVariable(L"VIEWCTR", centre));
    ASSERT_TRUE(ReadRealVariable(L"VIEWSIZE", size));

    AcDbViewTableRecord view;
    CaptureCurrentView(view);
    EXPECT_DOUBLE_EQ(view.height(), size);
    EXPECT_DOUBLE_EQ(view.width(), 1.0) << "the height rules";
    EXPECT_FALSE(view.perspectiveEnabled());

    RedrawCurrentView();
    double after[3] = {0, 0, 0};
    double sizeAfter = 0.0;
    ASSERT_TRUE(ReadPointVariable(L"VIEWCTR", after));
    ASSERT_TRUE(ReadRealVariable(L"VIEWSIZE", sizeAfter));
    // The view goes out through the variables and back again, so a small rounding difference is
    // allowed.
    EXPECT_NEAR(after[0], centre[0], 1e-9);
    EXPECT_NEAR(after[1], centre[1], 1e-9);
    EXPECT_NEAR(sizeAfter, size, 1e-9);
}

// Conversion goes one way only: the short CVPORT widens to a real, but the real VIEWSIZE is not
// cut down to an int. A single number is no point either, and an unknown name fails.
TEST_F(ViewRefreshTest, VariablesOfAnotherTypeOrUnknownAreNotRead)
{
    int number = 0;
    double real = 0.0;
    double point[3] = {0, 0, 0};
    EXPECT_TRUE(ReadIntVariable(L"CVPORT", number));
    EXPECT_EQ(number, 2);
    EXPECT_TRUE(ReadRealVariable(L"CVPORT", real)) << "a short reads as a real";
    EXPECT_FALSE(ReadIntVariable(L"VIEWSIZE", number));
    EXPECT_FALSE(ReadPointVariable(L"VIEWSIZE", point));
    EXPECT_FALSE(ReadRealVariable(L"NOSUCHVARIABLE", real));
}
