// The monitor's answers to what the host reports besides cursor points: no
// point at all, with and without an object snap cycle, and moves while the
// drawing is panned.
#include "picking/AsdkInputPointMonitor.h"

#include <gtest/gtest.h>

#include "engine/elements/FuzzValues.h"
#include "host/editor/AcEdInputPointMonitorResult.h"
#include "host/editor/CommandLine.h"
#include "picking/CRegionIndex.h"
#include "picking/LoopTransients.h"
#include "picking/PreviewCursorState.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

// Holds one traced 10 by 10 square and the index over it, and passes the monitor pointers to its
// own members, so each monitor made by a test must end before the fixture does.
class AsdkInputPointMonitorTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        host::CommandLine::instance().clear();
        AddRectangle(m_Elements, 0, 0, 10, 10);
        TraceRegions(m_Elements, m_Closed, m_Traced);
        m_Index.Build(m_Traced.m_Regions);
        // The highlight lists are reached through globals, so they are pointed at this fixture's
        // members for the length of one test.
        g_highlightEntities = &m_Highlight;
        g_highlightViewports = &m_Viewports;
        m_Links.regions = &m_Index;
        m_Links.workPlane = AcGePlane::kXYPlane;
        m_Links.highlightWidth = &m_Width;
        m_Links.appliedWidth = &m_Applied;
    }
    void TearDown() override
    {
        // The transients are cleared while the globals still point at the lists; only then are the
        // pointers reset, before the lists themselves are destroyed.
        ClearLoopTransients();
        g_highlightEntities = nullptr;
        g_highlightViewports = nullptr;
        g_panning = false;
        EngineTest::TearDown();
    }

    static AcEdInputPoint At(double x, double y)
    {
        AcEdInputPoint::Data data;
        data.computedPoint = AcGePoint3d(x, y, 0);
        return AcEdInputPoint(data);
    }

    ElementList m_Elements;
    ElementList m_Closed;
    CTracedRegions m_Traced;
    CRegionIndex m_Index;
    TransientEntityList m_Highlight;
    AcArray<int> m_Viewports;
    double m_Width = 0.1;
    // Starts at zero, unlike m_Width, so a later value of 0.1 can only have been written during
    // the test.
    double m_Applied = 0.0;
    AsdkInputPointMonitor::Links m_Links;
    AcEdInputPointMonitorResult m_Output;
};

}

// The same data is sent twice. Without the cycling flag the command line stays empty; with
// eCyclingPt the snapped point is reported to two decimals, 1.234 as 1.23 and 6.006 as 6.01. In
// neither case may a region be picked or highlighted.
TEST_F(AsdkInputPointMonitorTest, NoPointComputedOnlyReportsAnOsnapCycle)
{
    AsdkInputPointMonitor monitor(m_Links);
    AcEdInputPoint::Data data;
    data.pointComputed = false;
    data.osnappedPoint = AcGePoint3d(1.234, -5, 6.006);
    EXPECT_EQ(monitor.monitorInputPoint(AcEdInputPoint(data), m_Output), Acad::eOk);
    EXPECT_EQ(host::CommandLine::instance().text(), L"");
    data.history = Acad::eCyclingPt;
    EXPECT_EQ(monitor.monitorInputPoint(AcEdInputPoint(data), m_Output), Acad::eOk);
    EXPECT_NE(host::CommandLine::instance().text().find(
                  L"\nNo point computed, but new cycling osnap: 1.23, -5.00, 6.01\n"),
              std::wstring::npos);
    EXPECT_EQ(monitor.RegionUnderCursor(), nullptr);
    EXPECT_TRUE(m_Highlight.empty());
    EXPECT_STREQ(m_Output.additionalTooltipString(), L"") << "the result is left alone";
}

TEST_F(AsdkInputPointMonitorTest, WhilePanningMovesChangeNothing)
{
    AsdkInputPointMonitor monitor(m_Links);
    // The same point inside the square is sent with the flag on and then off, so panning is the
    // only difference between no region and a highlighted one.
    g_panning = true;
    monitor.monitorInputPoint(At(5, 5), m_Output);
    EXPECT_EQ(monitor.RegionUnderCursor(), nullptr);
    EXPECT_TRUE(m_Highlight.empty());
    g_panning = false;
    monitor.monitorInputPoint(At(5, 5), m_Output);
    ASSERT_NE(monitor.RegionUnderCursor(), nullptr);
    EXPECT_EQ(monitor.RegionShown(), monitor.RegionUnderCursor());
    EXPECT_FALSE(m_Highlight.empty());
    EXPECT_DOUBLE_EQ(m_Applied, 0.1) << "the width the highlight was built with";
}
