// The region under a point: the smallest region holding it strictly inside,
// found among the regions whose boxes lie near the point.
#include "picking/CRegionIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/loops/LoopMerge.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

// A room 0..30 with a column 5..10 standing in it, and apart from it two
// cells 40..50 and 50..60 sharing their edge at x = 50.
class CRegionIndexTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AddRectangle(m_Elements, 0, 0, 30, 30);
        AddRectangle(m_Elements, 5, 5, 10, 10);
        AddRectangle(m_Elements, 40, 0, 50, 10);
        AddRectangle(m_Elements, 50, 0, 60, 10);
        TraceRegions(m_Elements, m_Closed, m_Traced);
        m_Index.Build(m_Traced.m_Regions);
    }

    // The region at the point by its box, "none" without one.
    static std::string Name(const CKrvClosedLoop* region)
    {
        if (region == nullptr)
            return "none";
        return "[" + std::to_string(static_cast<int>(std::lround(region->m_BoxMin.x))) + "," +
               std::to_string(static_cast<int>(std::lround(region->m_BoxMax.x))) + "]";
    }

    ElementList m_Elements;
    ElementList m_Closed;
    CTracedRegions m_Traced;
    CRegionIndex m_Index;
};

}

TEST_F(CRegionIndexTest, TheSmallestRegionStrictlyHoldingThePoint)
{
    struct Row {
        double x, y;
        const char* expected;
    };
    const Row rows[] = {
        {7, 7, "[5,10]"},   // inside the column, which lies inside the room
        {20, 20, "[0,30]"}, // the room around the column
        {5, 7, "[0,30]"},   // on the column's edge: only the room holds it strictly
        {45, 5, "[40,50]"},
        {55, 5, "[50,60]"},
        {50, 5, "none"},    // the shared edge belongs to neither cell
        {40, 0, "none"},    // a corner
        {35, 5, "none"},    // between the boxes
        {-1, -1, "none"},
    };
    ASSERT_EQ(m_Index.Size(), 4u);
    for (const Row& row : rows)
        EXPECT_EQ(Name(m_Index.RegionAt(AcGePoint2d(row.x, row.y))), row.expected) << row.x << "," << row.y;
}

TEST_F(CRegionIndexTest, HoldersKeepTheListPositionsInListOrder)
{
    ASSERT_EQ(m_Index.Holders().size(), m_Traced.m_Regions.size());
    auto region = m_Traced.m_Regions.begin();
    for (const LoopRef& holder : m_Index.Holders())
        EXPECT_EQ(&*holder, &*region++);
    const LoopRef* holder = m_Index.HolderAt(AcGePoint2d(45, 5));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(&**holder, m_Index.RegionAt(AcGePoint2d(45, 5)));
}

// A merge makes regions in a list of its own; once inserted they are found,
// and a smaller one over an old region wins from then on.
TEST_F(CRegionIndexTest, AnInsertedRegionFromAnotherListIsFound)
{
    ElementList elements;
    AddRectangle(elements, 12, 12, 14, 14);
    AddRectangle(elements, 100, 100, 110, 110);
    ElementList closed;
    CTracedRegions merged;
    TraceRegions(elements, closed, merged);
    ASSERT_EQ(merged.m_Regions.size(), 2u);
    const std::size_t before = m_Index.Size();
    const LoopRef* room = m_Index.HolderAt(AcGePoint2d(13, 13));
    for (LoopRef region = merged.m_Regions.begin(); region != merged.m_Regions.end(); ++region)
        m_Index.Insert(region);

    EXPECT_EQ(Name(m_Index.RegionAt(AcGePoint2d(13, 13))), "[12,14]");
    EXPECT_EQ(Name(m_Index.RegionAt(AcGePoint2d(105, 105))), "[100,110]");
    EXPECT_EQ(m_Index.Size(), before + 2);
    // The holders already given out stay where they were.
    EXPECT_EQ(m_Index.HolderAt(AcGePoint2d(20, 20)), room);
}

// Two cells merged: both leave the index and their union enters it, so a
// pick in either cell finds the union.  Holders given out before still lead
// to the regions they named.
TEST_F(CRegionIndexTest, MergedRegionsLeaveAndTheirUnionEnters)
{
    LoopSelection cells = {*m_Index.HolderAt(AcGePoint2d(45, 5)),
                           *m_Index.HolderAt(AcGePoint2d(55, 5))};
    const LoopRef* leftHolder = m_Index.HolderAt(AcGePoint2d(45, 5));
    ElementList store;
    LoopList merged;
    ASSERT_EQ(MergeLoopGroups(cells, store, merged, true), 100);
    ASSERT_EQ(merged.size(), 1u);
    const std::size_t before = m_Index.Size();
    for (const LoopRef& cell : cells)
        EXPECT_TRUE(m_Index.Remove(*cell));
    EXPECT_FALSE(m_Index.Remove(*cells.front())) << "removed twice";
    EXPECT_FALSE(m_Index.Holds(*cells.front()));
    EXPECT_EQ(m_Index.Size(), before - 2);
    EXPECT_EQ(Name(m_Index.RegionAt(AcGePoint2d(45, 5))), "none");
    m_Index.Insert(merged.begin());
    m_Index.Insert(merged.begin());
    EXPECT_EQ(m_Index.Size(), before - 1) << "a region inserted twice is held once";
    EXPECT_EQ(m_Index.RegionAt(AcGePoint2d(45, 5)), &merged.front());
    EXPECT_EQ(m_Index.RegionAt(AcGePoint2d(55, 5)), &merged.front());
    EXPECT_EQ(Name(m_Index.RegionAt(AcGePoint2d(7, 7))), "[5,10]");
    EXPECT_EQ(&**leftHolder, &*cells.front());
    std::vector<const CKrvClosedLoop*> held;
    for (const LoopRef& region : m_Index.Regions())
        held.push_back(&*region);
    std::vector<const CKrvClosedLoop*> expected;
    for (const CKrvClosedLoop& region : m_Traced.m_Regions)
        if (&region != &*cells[0] && &region != &*cells[1])
            expected.push_back(&region);
    expected.push_back(&merged.front());
    EXPECT_EQ(held, expected);
}

// The ring of a closed curve follows the curve's own direction: a clockwise
// one still holds its inside, and its negative area does not make it the
// smallest region there.
TEST_F(CRegionIndexTest, AClockwiseRingCountsByItsSize)
{
    LoopList loops;
    loops.push_back(m_Traced.m_Regions.front());
    CKrvClosedLoop& reversed = loops.back();
    auto& ring = reversed.m_Polygon.outer();
    std::reverse(ring.begin(), ring.end());
    reversed.m_SignedArea = -reversed.m_SignedArea;
    const double size = std::fabs(reversed.SignedArea());
    ASSERT_GT(size, 4.0) << "room for the small square inside it";

    ElementList elements;
    AddRectangle(elements, reversed.m_BoxMin.x + 1, reversed.m_BoxMin.y + 1, reversed.m_BoxMin.x + 2,
                 reversed.m_BoxMin.y + 2);
    ElementList closed;
    CTracedRegions inner;
    TraceRegions(elements, closed, inner);
    loops.splice(loops.end(), inner.m_Regions);

    CRegionIndex index;
    index.Build(loops);
    const AcGePoint2d inSmall(reversed.m_BoxMin.x + 1.5, reversed.m_BoxMin.y + 1.5);
    const AcGePoint2d inLarge(reversed.m_BoxMin.x + 3.5, reversed.m_BoxMin.y + 3.5);
    EXPECT_EQ(index.RegionAt(inSmall), &loops.back());
    EXPECT_EQ(index.RegionAt(inLarge), &loops.front());
}

TEST_F(CRegionIndexTest, EmptyAndClearedIndexesHoldNothing)
{
    CRegionIndex empty;
    EXPECT_EQ(empty.RegionAt(AcGePoint2d(0, 0)), nullptr);
    LoopList none;
    empty.Build(none);
    EXPECT_EQ(empty.Size(), 0u);
    m_Index.Clear();
    EXPECT_EQ(m_Index.RegionAt(AcGePoint2d(7, 7)), nullptr);
    EXPECT_EQ(m_Index.Size(), 0u);
    // Built again, it holds the list as it is now.
    m_Index.Build(m_Traced.m_Regions);
    EXPECT_EQ(Name(m_Index.RegionAt(AcGePoint2d(7, 7))), "[5,10]");
}
