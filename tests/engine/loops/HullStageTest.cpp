/*
 * Runs small drawings through the hull stage, which rewrites the element list it is given, and
 * compares what is left with the expected descriptions. Closed elements are tested apart, first
 * split off from the open ones and then rid of their duplicates. The last test hands the rewritten
 * list on to region tracing, so that a bridged gap is judged by the region it closes.
 */
#include "engine/loops/HullStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/elements/FuzzValues.h"
#include "engine/loops/CKrvConvexHull.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class HullStageTest : public EngineTest {
protected:
    void TearDown() override
    {
        // Hulls outlive the call that builds them, so they are cleared here, before the base class
        // tears down, and none carries over into the next test.
        ClearThreadHulls();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(HullStageTest, ClosedElementsAreSetApartOnce)
{
    ElementList elements;
    elements.push_back(MakeLine(0, 0, 1, 0));
    elements.push_back(MakeCircle(5, 5, 1));
    elements.push_back(MakeCircle(5, 5, 1));
    elements.push_back(MakeCircle(5, 5, 2));
    ElementList closed;
    SeparateClosedElements(elements, closed);
    EXPECT_EQ(DescribeAll(elements), (std::vector<std::string>{"line (0,0)-(1,0)"}));
    // Separating compares nothing: both equal circles are still here, and only the next call drops
    // one.
    ASSERT_EQ(closed.size(), 3u);
    // Remembered to show below that the earlier of two equal circles is the one that stays.
    const std::int32_t first = closed.front()->m_ElementNo;
    RemoveDuplicateClosedElements(closed);
    EXPECT_EQ(DescribeAll(closed), (std::vector<std::string>{"circle c(5,5) r1", "circle c(5,5) r2"}));
    EXPECT_EQ(closed.front()->m_ElementNo, first);
}

TEST_F(HullStageTest, StageResults)
{
    const double mf = g_fuzz.m_MainFuzz;
    const double ef = g_fuzz.m_ElementalFuzz;
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        std::vector<std::string> result;
    };
    const std::vector<Case> cases = {
        {"a line drawn twice, once backwards",
         [](ElementList& l) {
             l.push_back(MakeLine(0, 0, 1, 0));
             l.push_back(MakeLine(1, 0, 0, 0));
         },
         {"line (0,0)-(1,0)"}},
        {"a line and an arc with the same ends",
         [](ElementList& l) {
             l.push_back(MakeLine(-1, 0, 1, 0));
             // Shares both end points with the line but not its course, so neither counts as a
             // duplicate.
             l.push_back(MakeArc(0, 0, 1, 0.0, kPi));
         },
         {"arc (1,0)-(-1,0)", "line (-1,0)-(1,0)"}},
        {"lines ending half the main tolerance apart",
         [mf](ElementList& l) {
             l.push_back(MakeLine(-1, 0, 0, 0));
             // The gap is 0.5 * 0.01 = 0.005: both lines keep their ends and a third line bridges
             // them.
             l.push_back(MakeLine(0.5 * mf, 0, 1, 0));
         },
         {"line (-1,0)-(0,0)", "line (0,0)-(0.005,0)", "line (0.005,0)-(1,0)"}},
        {"lines meeting exactly",
         [](ElementList& l) {
             l.push_back(MakeLine(-1, 0, 0, 0));
             l.push_back(MakeLine(0, 0, 1, 1));
         },
         {"line (-1,0)-(0,0)", "line (0,0)-(1,1)"}},
        {"only points",
         [](ElementList& l) {
             l.push_back(MakePoint(0, 0));
             l.push_back(MakePoint(3, 3));
         },
         {}},
        {"a piece shorter than the elemental tolerance",
         [ef](ElementList& l) {
             l.push_back(MakeLine(0, 0, 1, 0));
             l.push_back(MakeLine(5, 5, 5 + 0.5 * ef, 5));
         },
         {"line (0,0)-(1,0)"}},
    };
    for (const Case& c : cases) {
        ElementList elements;
        c.make(elements);
        // Holds for the points too, where nothing is left over; only a list empty from the start
        // fails.
        EXPECT_EQ(RunHullStage(elements), kKrvDone) << c.name;
        EXPECT_EQ(DescribeAll(elements), c.result) << c.name;
    }
    ElementList empty;
    EXPECT_EQ(RunHullStage(empty), kKrvFailed);
}

// A square whose corner is left open by a gap: closed within the main
// tolerance, left open beyond it.
TEST_F(HullStageTest, GapsCloseWithinTheMainTolerance)
{
    const double mf = g_fuzz.m_MainFuzz;
    struct Case {
        double gap;
        std::size_t regions;
    };
    for (const Case& c : {Case{0.5 * mf, 1}, Case{3.0 * mf, 0}}) {
        ElementList elements;
        elements.push_back(MakeLine(c.gap, 0, 1, 0));
        elements.push_back(MakeLine(1, 0, 1, 1));
        elements.push_back(MakeLine(1, 1, 0, 1));
        elements.push_back(MakeLine(0, 1, 0, 0));
        // Must come before tracing, as it adds the bridge to the same list.
        RunHullStage(elements);
        ElementList closed;
        CTracedRegions traced;
        TraceRegions(elements, closed, traced);
        // Stops the test on a mismatch, since front() below needs a region.
        ASSERT_EQ(traced.m_Regions.size(), c.regions) << "gap " << c.gap;
        if (c.regions == 1) {
            // The bridge runs along the bottom side, so the area stays 1. Joining (0.005,0)
            // straight to (0,1) would lose 0.0025, more than the 0.0001 allowed.
            EXPECT_NEAR(traced.m_Regions.front().GetArea(), 1.0, mf * mf) << "gap " << c.gap;
        }
    }
}
