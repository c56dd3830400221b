#include "engine/loops/LoopListPasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/FuzzValues.h"
#include "engine/loops/CBoundaryNodeGraph.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class LoopListPassesTest : public EngineTest {};

std::string Join(const std::vector<double>& values)
{
    std::ostringstream out;
    for (double v : values)
        out << v << " ";
    return out.str();
}

const CKrvClosedLoop& ByArea(const LoopList& loops, double area)
{
    for (const CKrvClosedLoop& loop : loops)
        if (std::fabs(loop.SignedArea() - area) < 1e-9)
            return loop;
    throw std::runtime_error("no loop of this area");
}

}  // namespace

// Regions as the user measures them: each face's net area is its outer
// boundary less what lies inside it, counted once at whatever depth, and its
// perimeter is the length of its outer boundary alone.
TEST_F(LoopListPassesTest, NetAreasAndPerimeters)
{
    const double ef = g_fuzz.m_ElementalFuzz;
    struct Case {
        const char* name;
        std::function<void(ElementList&, ElementList&)> make;
        std::vector<double> areas;
        std::vector<double> perimeters;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {"two squares sharing an edge", [](ElementList& l, ElementList&) {
             AddRectangle(l, 0, 0, 1, 1);
             l.push_back(MakeLine(1, 0, 2, 0));
             l.push_back(MakeLine(2, 0, 2, 1));
             l.push_back(MakeLine(2, 1, 1, 1));
         },
         {1, 1}, {4, 4}, 1e-9},
        {"centred squares 10, 7 and 6",
         [](ElementList& l, ElementList&) {
             AddCentredSquare(l, 0, 0, 10);
             AddCentredSquare(l, 0, 0, 7);
             AddCentredSquare(l, 0, 0, 6);
         },
         {13, 36, 51}, {24, 28, 40}, 1e-9},
        {"square of 10 with two equal unit squares",
         [](ElementList& l, ElementList&) {
             AddCentredSquare(l, 0, 0, 10);
             AddCentredSquare(l, -2, 0, 1);
             AddCentredSquare(l, 2, 0, 1);
         },
         {1, 1, 98}, {4, 4, 40}, 1e-9},
        {"square of 10, square of 6, ellipse 2 x 1",
         [](ElementList& l, ElementList& closed) {
             AddCentredSquare(l, 0, 0, 10);
             AddCentredSquare(l, 0, 0, 6);
             closed.push_back(MakeEllipse(0, 0, 2, 1));
         },
         {2 * kPi, 36 - 2 * kPi, 64}, {9.688448, 24, 40}, 0.05},
        {"square of 10, square of 6, circle of radius 1",
         [](ElementList& l, ElementList&) {
             AddCentredSquare(l, 0, 0, 10);
             AddCentredSquare(l, 0, 0, 6);
             l.push_back(MakeCircle(1, 1, 1));
         },
         {kPi, 36 - kPi, 64}, {2 * kPi, 24, 40}, 1e-9},
        {"ellipse 20 x 10 in a frame of 2000",
         [](ElementList& l, ElementList& closed) {
             AddRectangle(l, 0, 0, 2000, 2000);
             closed.push_back(MakeEllipse(1700, 300, 20, 10));
         },
         {200 * kPi, 4e6 - 200 * kPi}, {96.884, 8000}, 2.0},
        // The face between them is walked in one go, pinched at the
        // tangency point; only the outer circle is its perimeter.
        {"circles tangent inside at their leftmost point",
         [](ElementList& l, ElementList&) {
             l.push_back(MakeCircle(0, 0, 2));
             l.push_back(MakeCircle(-1, 0, 1));
         },
         {kPi, 3 * kPi}, {2 * kPi, 4 * kPi}, 1e-9},
        // The line leaves the corner between the arc's tangent and the chord
        // to its quarter point.
        {"half disc cut by a line close to the arc",
         [](ElementList& l, ElementList&) {
             l.push_back(MakeArc(1, 0, 1, 0.0, kPi));
             l.push_back(MakeLine(0, 0, 1, 0));
             l.push_back(MakeLine(1, 0, 2, 0));
             l.push_back(MakeLine(0, 0, 0.15, 0.45));
             l.push_back(MakeLine(0.15, 0.45, 1, 0));
         },
         {0.225, kPi / 2 - 0.225}, {2.436111, kPi + 2.436111}, 1e-6},
        // The perimeter is the drawn arc's: the gap the run closes is not
        // drawn.
        {"arc closing within the tolerance",
         [ef](ElementList& l, ElementList&) { l.push_back(MakeArc(5, 5, 1, 0.0, 2.0 * kPi - 0.5 * ef)); },
         {kPi}, {2 * kPi - 0.5 * ef}, 1e-6},
        {"dumbbell", [](ElementList& l, ElementList&) {
             l.push_back(MakeLine(0, 0, 1, 0));
             l.push_back(MakeLine(1, 0, 1, 0.5));
             l.push_back(MakeLine(1, 0.5, 1, 1));
             l.push_back(MakeLine(1, 1, 0, 1));
             l.push_back(MakeLine(0, 1, 0, 0));
             l.push_back(MakeLine(1, 0.5, 2, 0.5));
             l.push_back(MakeLine(2, 0, 3, 0));
             l.push_back(MakeLine(3, 0, 3, 1));
             l.push_back(MakeLine(3, 1, 2, 1));
             l.push_back(MakeLine(2, 1, 2, 0.5));
             l.push_back(MakeLine(2, 0.5, 2, 0));
         },
         {1, 1}, {4, 4}, 1e-9},
    };
    for (const Case& c : cases) {
        ElementList elements;
        ElementList closed;
        c.make(elements, closed);
        CTracedRegions traced;
        TraceRegions(elements, closed, traced);
        std::vector<double> perimeters;
        for (CKrvClosedLoop& region : traced.m_Regions)
            perimeters.push_back(region.GetPerimeter());
        std::sort(perimeters.begin(), perimeters.end());
        const std::vector<double> areas = SortedAreas(traced.m_Regions);
        ASSERT_EQ(areas.size(), c.areas.size()) << c.name << ": obtained " << Join(areas);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            EXPECT_NEAR(areas[i], c.areas[i], c.tolerance)
                << c.name << ": expected " << Join(c.areas) << " obtained " << Join(areas);
            EXPECT_NEAR(perimeters[i], c.perimeters[i], c.tolerance)
                << c.name << ": expected " << Join(c.perimeters) << " obtained " << Join(perimeters);
        }
    }
}

TEST_F(LoopListPassesTest, IslandsAreRecordedAtEveryDepth)
{
    ElementList elements;
    AddCentredSquare(elements, 0, 0, 3);
    AddCentredSquare(elements, 0, 0, 2);
    AddCentredSquare(elements, 0, 0, 1);
    AddRectangle(elements, 10, 0, 11, 1);
    AddRectangle(elements, 11, 0, 12, 1);
    LoopList faces;
    TraceFaceLoops(elements, faces);
    ASSERT_EQ(faces.size(), 5u);
    EXPECT_EQ(FindIslands(faces), kKrvDone);
    std::vector<std::pair<std::size_t, int>> obtained;
    for (const CKrvClosedLoop& loop : faces)
        obtained.emplace_back(loop.IslandCount(), loop.m_IslandFlag);
    // Sorted by signed area: the three unit squares (the innermost and the
    // two side by side, equal, so neither is an island of the other), then
    // the squares of 2 and 3.
    EXPECT_EQ(obtained, (std::vector<std::pair<std::size_t, int>>{{0, 1}, {0, 0}, {0, 0}, {1, 1}, {2, 0}}));
    // The largest holds the middle square, the middle one the smallest: the
    // holes of each are the islands in no other of its islands.
    const CKrvClosedLoop& smallest = faces.front();
    const CKrvClosedLoop& middle = *std::next(faces.begin(), 3);
    const CKrvClosedLoop& largest = faces.back();
    EXPECT_EQ(largest.OutermostIslands(), (std::deque<const CKrvClosedLoop*>{&middle}));
    EXPECT_EQ(largest.AllIslands(), (std::deque<const CKrvClosedLoop*>{&middle, &smallest}));
    EXPECT_EQ(middle.OutermostIslands(), (std::deque<const CKrvClosedLoop*>{&smallest}));
    EXPECT_TRUE(smallest.AllIslands().empty());

    ResetIslands(faces);
    RemoveIslandLoops(faces);
    ASSERT_EQ(faces.size(), 3u);
    for (CKrvClosedLoop& loop : faces) {
        EXPECT_TRUE(loop.m_Islands.empty());
        EXPECT_EQ(loop.IslandCount(), 0u);
    }
    EXPECT_DOUBLE_EQ(faces.back().GetArea(), 9.0);
    LoopList empty;
    EXPECT_EQ(FindIslands(empty), kKrvFailed);
}

TEST_F(LoopListPassesTest, IslandDetectionOffKeepsOuterRegionsWhole)
{
    ElementList elements;
    ElementList closed;
    AddCentredSquare(elements, 0, 0, 3);
    AddCentredSquare(elements, 0, 0, 2);
    AddCentredSquare(elements, 0, 0, 1);
    CTracedRegions traced;
    TraceRegions(elements, closed, traced, false);
    EXPECT_EQ(SortedAreas(traced.m_Regions), (std::vector<double>{9.0}));
}

TEST_F(LoopListPassesTest, SmallLoopsGo)
{
    ElementList elements;
    AddRectangle(elements, 0, 0, std::sqrt(5e-6), std::sqrt(5e-6));
    AddRectangle(elements, 1, 0, 1 + std::sqrt(2e-5), std::sqrt(2e-5));
    LoopList faces;
    TraceFaceLoops(elements, faces);
    ASSERT_EQ(faces.size(), 2u);
    RemoveSmallLoops(faces, 1e-5);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_NEAR(faces.front().GetArea(), 2e-5, 1e-12);
}

TEST_F(LoopListPassesTest, SelectOuterLoops)
{
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        std::vector<double> areas;
    };
    const std::vector<Case> cases = {
        {"large, small inside, separate",
         [](ElementList& l) {
             AddCentredSquare(l, 0, 0, 10);
             AddCentredSquare(l, 0, 0, 2);
             AddCentredSquare(l, 20, 0, 3);
         },
         {100, 9}},
        {"touching at one point",
         [](ElementList& l) {
             AddRectangle(l, 0, 0, 2, 2);
             AddRectangle(l, 2, 2, 3, 3);
         },
         {4}},
    };
    for (const Case& c : cases) {
        ElementList elements;
        c.make(elements);
        LoopList faces;
        TraceFaceLoops(elements, faces);
        std::deque<LoopRef> outer;
        EXPECT_EQ(SelectOuterLoops(faces, outer), kKrvDone) << c.name;
        std::vector<double> areas;
        for (const LoopRef& loop : outer)
            areas.push_back(loop->SignedArea());
        EXPECT_EQ(areas, c.areas) << c.name;
        for (const CKrvClosedLoop& loop : faces)
            EXPECT_EQ(loop.m_Mark, 0) << c.name;
    }
    LoopList empty;
    std::deque<LoopRef> outer;
    EXPECT_EQ(SelectOuterLoops(empty, outer), kKrvFailed);
}

TEST_F(LoopListPassesTest, IslandBoundaries)
{
    ElementList elements;
    ElementList closed;
    AddCentredSquare(elements, 0, 0, 10);
    // Two touching islands: one hole, their common outline.
    AddRectangle(elements, -3, -1, -2, 0);
    AddRectangle(elements, -2, -1, -1, 0);
    elements.push_back(MakeCircle(3, 3, 1));
    closed.push_back(MakeCircle(-3, 3, 1));
    // Inside the circle: a region within a hole, not a hole of its own.
    closed.push_back(MakeEllipse(3, 3, 0.5, 0.25));
    CTracedRegions traced;
    TraceRegions(elements, closed, traced);
    const CKrvClosedLoop& outer = ByArea(traced.m_Regions, 100.0);
    ASSERT_EQ(outer.m_HoleLists.size(), 3u);
    // Each circle, the closed one as well (a run splits every circle),
    // as its two half arcs walked clockwise, between them the islands'
    // common outline.
    for (std::size_t hole : {0u, 2u}) {
        const VertexList& circle = outer.m_HoleLists[hole];
        ASSERT_EQ(circle.size(), 2u) << hole;
        EXPECT_DOUBLE_EQ(circle[0].second, -1.0) << hole;
        EXPECT_DOUBLE_EQ(circle[1].second, -1.0) << hole;
        EXPECT_NEAR(circle[0].first.distanceTo(circle[1].first), 2.0, 1e-12) << hole;
    }
    EXPECT_EQ(outer.m_HoleLists[1].size(), 6u);
    CKrvClosedLoop& measured = const_cast<CKrvClosedLoop&>(outer);
    EXPECT_NEAR(measured.GetArea(), 100.0 - 2.0 - 2.0 * kPi, 1e-9);
}

TEST_F(LoopListPassesTest, EnclosedComponentsAreDropped)
{
    ElementList elements;
    AddCentredSquare(elements, 0, 0, 10);
    AddCentredSquare(elements, 0, 0, 2);
    AddCentredSquare(elements, 20, 0, 2);
    CTracedRegions traced;
    ElementList closed;
    TraceRegions(elements, closed, traced);
    std::vector<double> outlines;
    for (const CKrvClosedLoop& loop : traced.m_Outlines)
        outlines.push_back(loop.SignedArea());
    EXPECT_EQ(outlines, (std::vector<double>{100, 4}));

    // A square above the large one is walked before the one inside it is
    // reached, which then lies inside an outline found two walks before.
    ElementList later;
    AddCentredSquare(later, 0, 0, 10);
    AddCentredSquare(later, -3, 20, 2);
    AddCentredSquare(later, 2, 0, 2);
    CTracedRegions tracedLater;
    TraceRegions(later, closed, tracedLater);
    outlines.clear();
    for (const CKrvClosedLoop& loop : tracedLater.m_Outlines)
        outlines.push_back(loop.SignedArea());
    EXPECT_EQ(outlines, (std::vector<double>{100, 4}));

    PointMap triangle{{0, AcGePoint3d(0, 0, 0)}, {1, AcGePoint3d(4, 0, 0)}, {2, AcGePoint3d(0, 4, 0)}};
    EXPECT_TRUE(PointInPointMap(triangle, AcGePoint2d(1, 1)));
    EXPECT_FALSE(PointInPointMap(triangle, AcGePoint2d(3, 3)));
    EXPECT_FALSE(PointInPointMap(PointMap(), AcGePoint2d(0, 0)));
}

// Loops whose ring could not be built (an element that does not close, a
// walk of one step) may sit in the lists beside others: every pass takes
// them without a Boost.Geometry call on the empty ring, and they hold
// nothing.  The small-loop pass, which a run applies first, removes them.
TEST_F(LoopListPassesTest, LoopsWithoutARingPassThrough)
{
    ElementList elements;
    AddCentredSquare(elements, 0, 0, 2);
    LoopList loops;
    TraceFaceLoops(elements, loops);
    ASSERT_EQ(loops.size(), 1u);
    const std::unique_ptr<CKrvElement> arc = MakeArc(0, 0, 0.5, 0.0, kPi);
    loops.emplace_back(arc.get());
    CTracePath shortPath;
    loops.emplace_back(shortPath);
    ElementList inside;
    AddCentredSquare(inside, 0, 0, 0.5);
    CBoundaryNodeGraph graph;
    BuildNodeGraph(inside, graph);

    std::deque<LoopRef> outer;
    EXPECT_NO_THROW(FindIslands(loops));
    EXPECT_NO_THROW(SelectOuterLoops(loops, outer));
    ASSERT_FALSE(outer.empty());
    EXPECT_DOUBLE_EQ(outer.front()->SignedArea(), 4.0);
    EXPECT_NO_THROW(DropEnclosedComponents(graph, loops));
    EXPECT_TRUE(graph.IsEmpty());
    for (CKrvClosedLoop& loop : loops) {
        if (loop.m_Polygon.outer().empty()) {
            EXPECT_TRUE(loop.m_Islands.empty());
        }
        EXPECT_NO_THROW(loop.BuildIslandBoundaries());
    }
    EXPECT_NO_THROW(ResetIslands(loops));
    EXPECT_NO_THROW(RemoveSmallLoops(loops, 1e-5));
    EXPECT_EQ(SortedAreas(loops), (std::vector<double>{4.0}));
}
