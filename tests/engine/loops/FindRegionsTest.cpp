// The region search as every caller runs it, and its report of what it
// left out on the way.
#include "engine/loops/FindRegions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/CSettingsData.h"
#include "engine/elements/CToleranceSetup.h"
#include "engine/elements/EngineThreads.h"
#include "host/geometry/AcGeKnotVector.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class FindRegionsTest : public EngineTest {};

}

// Each case fills a list, runs the whole search on it and compares the number of regions and the
// report's fields with those given in the table. The case's name goes with every check, since one
// loop body serves them all.
TEST_F(FindRegionsTest, TheReportSaysWhatWasLeftOutAndWhy)
{
    // A default report stands for a run that left nothing out, so a case names only the fields it
    // expects to differ.
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        bool islandDetection;
        std::size_t regions;
        CRegionReport report;
    };
    // Starts from a default report and lets the case change it, which keeps each table row to the
    // one field that matters there.
    auto with = [](std::function<void(CRegionReport&)> set) {
        CRegionReport report;
        set(report);
        return report;
    };
    const Case cases[] = {
        {"a square in a square", [](ElementList& l) { AddCentredSquare(l, 0, 0, 10); AddCentredSquare(l, 0, 0, 4); },
         true, 2, CRegionReport()},
        {"the same without islands",
         [](ElementList& l) { AddCentredSquare(l, 0, 0, 10); AddCentredSquare(l, 0, 0, 4); }, false, 1,
         with([](CRegionReport& r) { r.m_IslandsDropped = 1; })},
        // Copies of lines, arcs, circles and ellipses go before the split;
        // a closed spline's goes with the closed elements.
        {"a closed spline drawn twice",
         [](ElementList& l) {
             // Each pass builds its own curve from the same points, so the two elements are equal
             // in shape but share no curve object. One of them is expected to go, leaving one
             // region and a count of one duplicate.
             for (int k = 0; k < 2; ++k) {
                 AcGePoint2dArray points;
                 for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(4, 0), AcGePoint2d(4, 4), AcGePoint2d(0, 4)})
                     points.append(p);
                 // The spline is periodic (the last argument below), so it closes without
                 // repeating its first point, and the four points go with five knots.
                 const double knots[5] = {0, 1, 2, 3, 4};
                 l.push_back(CKrvElement::FromCurve2d(
                     std::make_unique<AcGeNurbCurve2d>(3, AcGeKnotVector(5, knots), points, true), kKindSpline));
             }
         },
         true, 1, with([](CRegionReport& r) { r.m_DuplicateClosed = 1; })},
        {"a square too small to count beside a room",
         [](ElementList& l) { AddCentredSquare(l, 0, 0, 10); AddCentredSquare(l, 20, 0, 0.002); }, true, 1,
         with([](CRegionReport& r) { r.m_SmallLoops = 1; })},
        {"two lines meeting in a corner",
         [](ElementList& l) {
             // The lines share only the corner at (5,0) and enclose nothing, so no region is
             // expected and the report must say so.
             l.push_back(MakeLine(0, 0, 5, 0));
             l.push_back(MakeLine(5, 0, 5, 5));
         },
         true, 0, with([](CRegionReport& r) { r.m_NoClosedArea = true; })},
    };
    for (const Case& c : cases) {
        ElementList elements;
        c.make(elements);
        CRegionOptions options;
        options.m_IslandDetection = c.islandDetection;
        // Counted before the run, so that the difference checked below holds only the warnings
        // this case gave.
        const int warnings = CountWarnings(L"Closed area was not found!");
        const CFoundRegions found = FindRegions(std::move(elements), CToleranceSetup(), options);
        EXPECT_EQ(found.m_Regions.size(), c.regions) << c.name;
        const CRegionReport& report = found.m_Report;
        EXPECT_EQ(report.m_IslandsDropped, c.report.m_IslandsDropped) << c.name;
        EXPECT_EQ(report.m_DuplicateClosed, c.report.m_DuplicateClosed) << c.name;
        EXPECT_EQ(report.m_SmallLoops, c.report.m_SmallLoops) << c.name;
        // Compared with zero and not with the table: a case that set this field in its expected
        // report would not have it checked.
        EXPECT_EQ(report.m_ShortPaths, 0u) << c.name;
        EXPECT_EQ(report.m_NoClosedArea, c.report.m_NoClosedArea) << c.name;
        EXPECT_FALSE(report.m_ToleranceFailed) << c.name;
        // The warning goes with the report, once.
        EXPECT_EQ(CountWarnings(L"Closed area was not found!") - warnings, c.report.m_NoClosedArea ? 1 : 0) << c.name;
    }
}

// The lists a boundary run passes are the ones filled: closed elements
// apart from the graph's, circles in the graph as two half arcs, regions
// referring to elements that stay with the caller.
TEST_F(FindRegionsTest, TheCallersListsHoldTheResult)
{
    ElementList elements;
    AddCentredSquare(elements, 0, 0, 10);
    elements.push_back(MakeCircle(2, 2, 1));
    elements.push_back(MakeEllipse(-2, -2, 1, 0.5));
    // The loops refer to elements in the lists declared before them. Locals are destroyed in
    // reverse order, so the loops go first and the elements outlive them.
    ElementGroupList sets;
    ElementList closed;
    LoopList regions;
    LoopList outlines;
    const CRegionReport report =
        FindRegions({elements, sets, closed, regions, outlines}, CToleranceSetup(), CRegionOptions());
    EXPECT_FALSE(report.m_NoClosedArea);
    EXPECT_TRUE(sets.empty());
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed.front()->m_Kind, kKindEllipse);
    // Four sides of the square and two half arcs of the circle make six; the ellipse has moved to
    // the closed list.
    EXPECT_EQ(elements.size(), 6u);
    EXPECT_EQ(outlines.size(), 1u);
    const std::vector<double> areas = SortedAreas(regions);
    ASSERT_EQ(areas.size(), 3u);
    // Sorted upwards, the areas are the ellipse's, pi / 2 or about 1.57, the circle's, about 3.14,
    // and what is left of the square, about 95.29. Together they give back the full 100, so
    // nothing is counted twice or lost.
    EXPECT_NEAR(areas[2] + areas[1] + areas[0], 100.0, 1e-2);
    EXPECT_NEAR(areas[1], kPi, 1e-2);
}

TEST_F(FindRegionsTest, FallenBackTolerancesAreReported)
{
    // With no entities to work from, the setup ends in the status asserted next; without that
    // status the rest of the test would show nothing.
    const CToleranceSetup fallen(std::vector<const AcDbEntity*>{}, CSettingsData());
    ASSERT_EQ(fallen.Status(), 700);
    // Set after the setup is built, so that these are the last tolerances set before the search
    // runs.
    SetTolerances(0.01, 0.05);
    ElementList elements;
    AddCentredSquare(elements, 0, 0, 10);
    const CFoundRegions found = FindRegions(std::move(elements), fallen, CRegionOptions());
    EXPECT_TRUE(found.m_Report.m_ToleranceFailed);
    // The fallback is reported but does not stop the search: the square is still found.
    EXPECT_EQ(found.m_Regions.size(), 1u);
}

// The pair pass of the split shares its elements out among threads; what
// it finds is applied in its own order, so the regions, their measures and
// the warnings are the same whatever the number of threads.
TEST_F(FindRegionsTest, TheRegionsDoNotDependOnTheThreadCount)
{
    // Both lists are compared exactly and in order, so a region found in another place or a last
    // digit that differs fails the test.
    struct CFigures {
        std::vector<double> m_Numbers;
        std::vector<std::wstring> m_Warnings;
    };
    // The generator is made anew from the same seed on each call, so every run gets the same
    // segments and only the thread count differs.
    auto run = [this](unsigned threads) {
        SetEngineThreadCount(threads);
        const std::size_t warned = Warnings().size();
        // Enough crossing segments in one group for several chunks of the
        // pair pass.
        std::mt19937 random(20240611);
        std::uniform_real_distribution<double> position(0.0, 100.0);
        std::uniform_real_distribution<double> angle(0.0, kPi);
        ElementList elements;
        for (int i = 0; i < 4500; ++i) {
            // Drawn in separate statements, because the order in which function arguments are
            // evaluated is not fixed and the draws must come in one order.
            const double x = position(random);
            const double y = position(random);
            const double a = angle(random);
            // A segment of length 4 about (x, y): at (50, 50) with angle 0 it runs from (48, 50)
            // to (52, 50).
            elements.push_back(MakeLine(x - 2.0 * std::cos(a), y - 2.0 * std::sin(a), x + 2.0 * std::cos(a),
                                        y + 2.0 * std::sin(a)));
        }
        CFoundRegions found = FindRegions(std::move(elements), CToleranceSetup(), CRegionOptions());
        CFigures figures;
        for (CKrvClosedLoop& region : found.m_Regions) {
            figures.m_Numbers.insert(figures.m_Numbers.end(), {region.GetArea(), region.GetPerimeter(),
                                                                region.m_LabelPoint.x, region.m_LabelPoint.y});
        }
        // Only the warnings added since the start of this run, not those of the run before.
        figures.m_Warnings.assign(Warnings().begin() + static_cast<std::ptrdiff_t>(warned), Warnings().end());
        SetEngineThreadCount(0);
        return figures;
    };
    const CFigures one = run(1);
    // Four numbers go in for each region, so this asks for more than 500 regions; two nearly empty
    // results would agree without proving anything.
    ASSERT_GT(one.m_Numbers.size(), 4u * 500u);
    for (unsigned threads : {4u}) {
        const CFigures several = run(threads);
        EXPECT_EQ(several.m_Numbers, one.m_Numbers) << threads << " threads";
        EXPECT_EQ(several.m_Warnings, one.m_Warnings) << threads << " threads";
    }
}
