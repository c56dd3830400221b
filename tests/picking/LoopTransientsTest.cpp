// The cursor highlight as transient graphics: what it is made of, where it
// lies, how it follows the zoom and how it goes again.
#include "picking/LoopTransients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/database/AcDbExtents.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbPolyline.h"
#include "host/display/AcGiTransientManager.h"
#include "host/editor/SystemVariables.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

// A room 0..30 with a column 5..10 in it, and the lists the pick mode
// points the highlight at.
class LoopTransientsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        host::SystemVariables::instance().reset();
        acgiGetTransientManager()->clear();
        AddRectangle(m_Elements, 0, 0, 30, 30);
        AddRectangle(m_Elements, 5, 5, 10, 10);
        TraceRegions(m_Elements, m_Closed, m_Traced);
        m_Viewports.append(2);
        g_highlightEntities = &m_Highlight;
        g_highlightViewports = &m_Viewports;
    }
    void TearDown() override
    {
        ClearLoopTransients();
        g_highlightEntities = nullptr;
        g_highlightViewports = nullptr;
        acgiGetTransientManager()->clear();
        host::SystemVariables::instance().reset();
        EngineTest::TearDown();
    }

    CKrvClosedLoop& Region(double minX)
    {
        for (CKrvClosedLoop& region : m_Traced.m_Regions)
            if (std::fabs(region.m_BoxMin.x - minX) < 1e-9)
                return region;
        ADD_FAILURE() << "no region at " << minX;
        return m_Traced.m_Regions.front();
    }

    // One line per highlight entity: class, colour index, width of a
    // polyline, alpha of a hatch, and the transient mode it shows in.
    std::vector<std::string> Describe() const
    {
        std::vector<std::string> lines;
        const std::vector<AcGiTransientManager::Entry> shown = acgiGetTransientManager()->allEntries();
        for (const auto& entity : m_Highlight) {
            std::string line;
            if (const AcDbHatch* hatch = AcDbHatch::cast(entity.get()))
                line = "hatch " + std::to_string(hatch->colorIndex()) + " loops " +
                       std::to_string(hatch->numLoops()) + " alpha " + std::to_string(hatch->transparency().alpha());
            if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity.get())) {
                double width = -1.0;
                polyline->getConstantWidth(width);
                char text[32];
                std::snprintf(text, sizeof text, "%.3f", width);
                line = "polyline " + std::to_string(polyline->colorIndex()) + " width " + text;
            }
            const auto entry = std::find_if(shown.begin(), shown.end(), [&](const AcGiTransientManager::Entry& e) {
                return e.entity == entity.get();
            });
            line += entry == shown.end() ? " not shown" : " mode " + std::to_string(entry->mode);
            lines.push_back(line);
        }
        return lines;
    }

    ElementList m_Elements;
    ElementList m_Closed;
    CTracedRegions m_Traced;
    TransientEntityList m_Highlight;
    AcArray<int> m_Viewports;
};

void SetView(double viewSize, double screenWidth, double screenHeight)
{
    host::SystemVariables::Value size;
    size.type = RTREAL;
    size.number = viewSize;
    host::SystemVariables::instance().setInternal(L"VIEWSIZE", size);
    host::SystemVariables::Value screen;
    screen.type = RTPOINT;
    screen.point[0] = screenWidth;
    screen.point[1] = screenHeight;
    host::SystemVariables::instance().setInternal(L"SCREENSIZE", screen);
}

}

// The fill with the drawing, the wide outlines and their thin copies on top;
// the thin copies after the wide ones, so that they draw over them.
TEST_F(LoopTransientsTest, ARegionWithAnIslandGivesFillOutlinesAndThinCopies)
{
    double applied = 0.0;
    EXPECT_EQ(BuildLoopTransients(Region(0), AcGePlane::kXYPlane, 0.25, applied), 100);
    const std::vector<std::string> expected = {
        "hatch 2 loops 2 alpha 115 mode 0", // 0.45 opacity, with the drawing
        "polyline 10 width 0.250 mode 4",   // the room's outline, topmost
        "polyline 10 width 0.250 mode 4",   // the column's
        "polyline 11 width 0.000 mode 4",
        "polyline 11 width 0.000 mode 4",
    };
    EXPECT_EQ(Describe(), expected);
    EXPECT_DOUBLE_EQ(applied, 0.25);
    for (const AcGiTransientManager::Entry& entry : acgiGetTransientManager()->allEntries())
        EXPECT_EQ(entry.viewports, std::vector<int>{2});
}

TEST_F(LoopTransientsTest, TheHighlightLiesOnTheWorkPlane)
{
    // A plane standing upright through (1, 2, 3): the engine's XY becomes
    // the plane's own axes.
    const AcGePlane upright(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1));
    double applied = 0.0;
    BuildLoopTransients(Region(5), upright, 0.1, applied);
    ASSERT_FALSE(m_Highlight.empty());
    for (const auto& entity : m_Highlight) {
        AcDbExtents extents;
        ASSERT_EQ(entity->getGeomExtents(extents), Acad::eOk);
        EXPECT_NEAR(extents.minPoint().x, 1.0, 1e-6);
        EXPECT_NEAR(extents.maxPoint().x, 1.0, 1e-6);
        EXPECT_NEAR(extents.minPoint().y, 7.0, 1e-6);
        EXPECT_NEAR(extents.maxPoint().y, 12.0, 1e-6);
        EXPECT_NEAR(extents.minPoint().z, 8.0, 1e-6);
        EXPECT_NEAR(extents.maxPoint().z, 13.0, 1e-6);
    }
}

TEST_F(LoopTransientsTest, ClearingTakesEverythingAway)
{
    double applied = 0.0;
    BuildLoopTransients(Region(0), AcGePlane::kXYPlane, 0.25, applied);
    ASSERT_FALSE(acgiGetTransientManager()->allEntries().empty());
    ClearLoopTransients();
    EXPECT_TRUE(m_Highlight.empty());
    EXPECT_TRUE(acgiGetTransientManager()->allEntries().empty());
    // Without lists to work on, nothing happens.
    g_highlightEntities = nullptr;
    EXPECT_EQ(BuildLoopTransients(Region(0), AcGePlane::kXYPlane, 0.25, applied), 100);
    ClearLoopTransients();
    EXPECT_TRUE(acgiGetTransientManager()->allEntries().empty());
}

// Three pixels' worth of drawing height, times 0.8: zooming out twice as far
// doubles the width, so the outline keeps its width on the screen.
TEST_F(LoopTransientsTest, TheWideOutlineFollowsTheZoom)
{
    double width = 0.0;
    SetView(10.0, 800, 600);
    ASSERT_TRUE(CurrentHighlightWidth(width));
    EXPECT_DOUBLE_EQ(width, 10.0 / 600 * 2.4);
    SetView(20.0, 800, 600);
    ASSERT_TRUE(CurrentHighlightWidth(width));
    EXPECT_DOUBLE_EQ(width, 20.0 / 600 * 2.4);
    SetView(20.0, 800, 0);
    EXPECT_FALSE(CurrentHighlightWidth(width)) << "no screen, no width";

    double applied = 0.0;
    BuildLoopTransients(Region(5), AcGePlane::kXYPlane, 0.04, applied);
    EXPECT_EQ(ApplyHighlightWidth(0.08), 1) << "the wide outline only";
    const std::vector<std::string> expected = {
        "hatch 2 loops 1 alpha 115 mode 0",
        "polyline 10 width 0.080 mode 4",
        "polyline 11 width 0.000 mode 4",
    };
    EXPECT_EQ(Describe(), expected);
}
