#include "engine/loops/LoopListPasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/FuzzValues.h"
#include "engine/loops/CBoundaryNodeGraph.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class LoopListPassesTest : public EngineTest {};

// For failure messages. The stream keeps its default six significant digits, so 3999371.68 prints
// as 3.99937e+06 and two values that differ beyond that look alike.
std::string Join(const std::vector<double>& values)
{
    std::ostringstream out;
    for (double v : values)
        out << v << " ";
    return out.str();
}

// Finds a loop by its signed area, which still includes the islands, and not by the net area from
// GetArea. The first match within 1e-9 wins, so the area must be unique in the list. The reference
// points into the list; with no match there is nothing to refer to, hence the exception.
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

// With detection on, the same squares would give 1, 4 - 1 = 3 and 9 - 4 = 5. The exact comparison
// works because the corners are multiples of 0.5, which doubles hold without rounding.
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

// The two squares have areas 5e-6 and 2e-5, on either side of the limit 1e-5. Tracing itself must
// keep both, which shows that the size filter belongs to the separate pass.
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

// The expected areas are in the order of selection, largest first, and are compared unsorted.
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
             // The unit square shares just the corner (2,2) with the larger one, yet that contact
             // is enough to keep it out of the selection.
             AddRectangle(l, 2, 2, 3, 3);
         },
         {4}},
    };
    for (const Case& c : cases) {
        ElementList elements;
        c.make(elements);
        LoopList faces;
        TraceFaceLoops(elements, faces);
        // The entries refer to loops inside faces, so that list has to stay alive and unchanged
        // while they are used.
        std::deque<LoopRef> outer;
        EXPECT_EQ(SelectOuterLoops(faces, outer), kKrvDone) << c.name;
        std::vector<double> areas;
        for (const LoopRef& loop : outer)
            areas.push_back(loop->SignedArea());
        EXPECT_EQ(areas, c.areas) << c.name;
        // The marks must be back at 0 after the call, so that another pass over the same list does
        // not start from leftovers.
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
    // Outlines come in the order they were found, not sorted. The inner square also has area 4,
    // but it lies within the first outline and must not appear.
    EXPECT_EQ(outlines, (std::vector<double>{100, 4}));

    // A square above the large one is walked before the one inside it is
    // reached, which then lies inside an outline found two walks before.
    ElementList later;
    AddCentredSquare(later, 0, 0, 10);
    // The left sides lie at x = -5, -4 and 1, which puts this square between the other two when
    // nodes are taken from left to right.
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
    // The point (3,3) is within the triangle's bounding box but beyond the side x + y = 4, so a
    // mere box test would fail here.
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
    // A half circle whose ends are two units apart cannot close, so its loop gets no ring.
    const std::unique_ptr<CKrvElement> arc = MakeArc(0, 0, 0.5, 0.0, kPi);
    loops.emplace_back(arc.get());
    // A path without steps gives the second loop that lacks a ring.
    CTracePath shortPath;
    loops.emplace_back(shortPath);
    ElementList inside;
    AddCentredSquare(inside, 0, 0, 0.5);
    CBoundaryNodeGraph graph;
    // This graph is built but not traced. Its square of 0.5 lies inside the loop of 2, so
    // DropEnclosedComponents must remove all of its nodes and leave the graph empty.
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
    // Islands are reset before small loops are erased; the remaining square then reports its full
    // area of 4.
    EXPECT_NO_THROW(ResetIslands(loops));
    EXPECT_NO_THROW(RemoveSmallLoops(loops, 1e-5));
    EXPECT_EQ(SortedAreas(loops), (std::vector<double>{4.0}));
}

namespace {

namespace bg = boost::geometry;

// Loops made from rings alone, as the island search reads them: the ring,
// its box, a signed area and a label point.
class CRingSet {
public:
    explicit CRingSet(unsigned seed) : m_Random(seed) {}

    // A ring through the points, closed back to the first; the area is
    // the ring's own unless given.
    void Add(std::vector<LoopPoint> points, const LoopPoint& label, double area = std::nan(""))
    {
        CTracePath none;
        CKrvClosedLoop& loop = m_Loops.emplace_back(none);
        auto& ring = loop.m_Polygon.outer();
        ring.assign(points.begin(), points.end());
        if (!points.empty())
            ring.push_back(points.front());
        if (!ring.empty()) {
            bg::model::box<LoopPoint> box;
            bg::envelope(ring, box);
            loop.m_BoxMin.set(box.min_corner().x(), box.min_corner().y());
            loop.m_BoxMax.set(box.max_corner().x(), box.max_corner().y());
        }
        loop.m_SignedArea = std::isnan(area) ? std::fabs(bg::area(loop.m_Polygon)) : area;
        loop.m_LabelPoint.set(label.x(), label.y());
    }
    void AddWithCentroid(const std::vector<LoopPoint>& points)
    {
        LoopPolygon polygon;
        polygon.outer().assign(points.begin(), points.end());
        polygon.outer().push_back(points.front());
        LoopPoint centroid;
        bg::centroid(polygon, centroid);
        Add(points, centroid);
    }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_Random); }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    // A vertex or an edge's midpoint of a ring added before, or a point at
    // random less than spread from (x, y) on either axis.  Only rings on a
    // grid of halves lend their points: those lie on their edges exactly,
    // where the points of rings made with sines and cosines lie off other
    // such rings' edges by rounding alone (the first chords of circles
    // touching at one point are collinear), and there the ring test has no
    // answer to rely on: the 32-bit build, with wider registers at some
    // calls than at others, can answer the same question both ways.
    LoopPoint SomePoint(double x, double y, double spread)
    {
        const LoopPoint random(x + Uniform(-spread, spread), y + Uniform(-spread, spread));
        if (m_Loops.empty() || Pick(0, 2) == 0)
            return random;
        const auto& ring = std::next(m_Loops.begin(), Pick(0, static_cast<int>(m_Loops.size()) - 1))->m_Polygon.outer();
        const auto onHalves = [](double v) { return std::floor(2 * v) == 2 * v; };
        if (ring.size() < 2 || !std::all_of(ring.begin(), ring.end(), [&](const LoopPoint& p) {
                return onHalves(p.x()) && onHalves(p.y());
            }))
            return random;
        const std::size_t k = static_cast<std::size_t>(Pick(0, static_cast<int>(ring.size()) - 2));
        if (Pick(0, 1) == 0)
            return ring[k];
        return LoopPoint((ring[k].x() + ring[k + 1].x()) / 2, (ring[k].y() + ring[k + 1].y()) / 2);
    }

    LoopList m_Loops;

private:
    std::mt19937 m_Random;
};

std::vector<LoopPoint> Circle(double cx, double cy, double r, int sides, double turn = 0.0)
{
    std::vector<LoopPoint> points;
    for (int k = 0; k < sides; ++k) {
        const double a = turn + 2 * kPi * k / sides;
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

std::vector<LoopPoint> Rectangle(double x1, double y1, double x2, double y2)
{
    return {LoopPoint(x1, y1), LoopPoint(x2, y1), LoopPoint(x2, y2), LoopPoint(x1, y2)};
}

// Squares about one centre, some sharing a side with the next, and some
// rings drawn twice (equal areas).
void AddNested(CRingSet& set, double x, double y)
{
    const int rings = set.Pick(2, 40);
    double half = 0.5;
    for (int k = 0; k < rings; ++k) {
        const bool shared = set.Pick(0, 3) == 0;
        const double inner = half;
        half += shared ? 0.0 : set.Uniform(0.05, 0.5);
        const double low = shared ? y - inner : y - half;
        set.Add(Rectangle(x - half, low, x + half, y + half), LoopPoint(x + (inner + half) / 2 + 1e-3, y));
        if (set.Pick(0, 5) == 0)
            set.Add(Rectangle(x - half, low, x + half, y + half), LoopPoint(x, y + (inner + half) / 2));
    }
}

// Cells of a grid side by side (label points at the centres, on shared
// sides and at shared corners), inside a frame.
void AddGrid(CRingSet& set, double x, double y)
{
    const int side = set.Pick(1, 8);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const int where = set.Pick(0, 5);
            const LoopPoint label = where == 0 ? LoopPoint(x + i, y + j + 0.5)
                                    : where == 1 ? LoopPoint(x + i, y + j)
                                                 : LoopPoint(x + i + 0.5, y + j + 0.5);
            set.Add(Rectangle(x + i, y + j, x + i + 1, y + j + 1), label);
        }
    }
    if (set.Pick(0, 1) == 0)
        set.Add(Rectangle(x - 1, y - 1, x + side + 1, y + side + 1), LoopPoint(x - 0.5, y - 0.5));
}

// Sectors of lines through one point to the sides of a square about it,
// and at times the square itself.
void AddStar(CRingSet& set, double x, double y)
{
    const int lines = set.Pick(2, 60);
    const double reach = set.Uniform(1, 10);
    std::vector<double> angles;
    for (int k = 0; k < 2 * lines; ++k)
        angles.push_back(kPi * k / lines + (set.Pick(0, 1) == 0 ? 0.0 : set.Uniform(0, 0.5 * kPi / lines)));
    std::sort(angles.begin(), angles.end());
    auto toSide = [&](double a) {
        const double scale = reach / std::fmax(std::fabs(std::cos(a)), std::fabs(std::sin(a)));
        return LoopPoint(x + scale * std::cos(a), y + scale * std::sin(a));
    };
    for (std::size_t k = 0; k < angles.size(); ++k) {
        const double a = angles[k];
        const double b = k + 1 < angles.size() ? angles[k + 1] : angles[0] + 2 * kPi;
        std::vector<LoopPoint> sector{LoopPoint(x, y), toSide(a)};
        // The square's corners between the two lines.
        for (double corner = kPi / 4; corner < 4 * kPi; corner += kPi / 2)
            if (corner > a && corner < b)
                sector.push_back(toSide(corner));
        sector.push_back(toSide(b));
        set.AddWithCentroid(sector);
    }
    if (set.Pick(0, 1) == 0)
        set.Add(Rectangle(x - reach, y - reach, x + reach, y + reach), LoopPoint(x + reach / 2, y + reach / 3));
}

// Crescents between circles through one point, each circle inside the
// next, and the smallest disk.
void AddCrescents(CRingSet& set, double x, double y)
{
    const int circles = set.Pick(2, 50);
    const int sides = 4 * set.Pick(3, 16);
    set.AddWithCentroid(Circle(x + 1, y, 1, sides, kPi));
    for (int k = 1; k < circles; ++k) {
        // Outer circle from the common point round to it, back round the
        // inner one the other way.
        std::vector<LoopPoint> ring = Circle(x + k + 1, y, k + 1, sides, kPi);
        std::vector<LoopPoint> inner = Circle(x + k, y, k, sides, kPi);
        ring.push_back(ring.front());
        for (auto it = inner.rbegin(); it != inner.rend(); ++it)
            ring.push_back(*it);
        set.Add(ring, LoopPoint(x + 2 * k + 0.5, y + set.Uniform(-0.2, 0.2)));
    }
}

// Rings and points at random, overlapping, crossing, some not closed, some
// too short to hold anything, labels on other rings' edges.
void AddMixed(CRingSet& set, double x, double y)
{
    const int rings = set.Pick(1, 30);
    for (int k = 0; k < rings; ++k) {
        std::vector<LoopPoint> points;
        const int kind = set.Pick(0, 9);
        if (kind == 0) {
            points = {LoopPoint(x, y), LoopPoint(x + 1, y + 1)};
        } else if (kind <= 3) {
            points = Circle(x + set.Uniform(-3, 3), y + set.Uniform(-3, 3), set.Uniform(0.1, 4), set.Pick(3, 12),
                            set.Uniform(0, 1));
        } else {
            const int sides = set.Pick(3, 9);
            for (int s = 0; s < sides; ++s)
                points.emplace_back(x + set.Pick(-4, 4), y + set.Pick(-4, 4));
        }
        const double area = set.Pick(0, 4) == 0 ? std::floor(set.Uniform(0, 4)) : std::nan("");
        set.Add(points, set.SomePoint(x, y, 4), area);
        if (kind == 9)
            std::prev(set.m_Loops.end())->m_Polygon.outer().pop_back();
    }
}

// The nearest enclosing loop of each loop by its place in the stable order
// of areas, as the island search defines it: of the loops of larger area
// with a ring of four points or more and a finite box that holds the label
// point, the first whose box and ring strictly hold it.
std::vector<int> NearestEnclosing(const std::vector<const CKrvClosedLoop*>& sorted)
{
    std::vector<int> enclosing(sorted.size(), -1);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const AcGePoint2d& p = sorted[i]->m_LabelPoint;
        for (std::size_t j = 0; j < sorted.size(); ++j) {
            const CKrvClosedLoop& c = *sorted[j];
            if (!(c.m_SignedArea > sorted[i]->m_SignedArea) || c.m_Polygon.outer().size() < 4)
                continue;
            if (!(p.x > c.m_BoxMin.x && p.x < c.m_BoxMax.x && p.y > c.m_BoxMin.y && p.y < c.m_BoxMax.y))
                continue;
            if (bg::within(LoopPoint(p.x, p.y), c.m_Polygon)) {
                enclosing[i] = static_cast<int>(j);
                break;
            }
        }
    }
    return enclosing;
}

}  // namespace

// Generated sets of nested, adjacent, star-like, crescent and random rings,
// side by side and over one another, some far from the origin: every loop
// lists as its islands exactly the loops whose nearest enclosing loop it
// is, and counts them with all they hold.
TEST_F(LoopListPassesTest, IslandsJoinTheirNearestEnclosingLoop)
{
    const std::vector<std::function<void(CRingSet&, double, double)>> families = {AddNested, AddGrid, AddStar,
                                                                                  AddCrescents, AddMixed};
    std::size_t islandsMet = 0;
    std::size_t loopsMet = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        CRingSet set(seed);
        const double offset = seed % 3 == 0 ? 1e6 : 0.0;
        const int groups = set.Pick(1, 6);
        for (int g = 0; g < groups; ++g) {
            const double x = offset + set.Pick(0, 3) * 15.0 + (set.Pick(0, 1) == 0 ? 0.0 : 0.5);
            const double y = offset + set.Pick(0, 1) * 15.0;
            families[static_cast<std::size_t>(set.Pick(0, 4))](set, x, y);
        }
        std::vector<const CKrvClosedLoop*> sorted;
        for (const CKrvClosedLoop& loop : set.m_Loops)
            sorted.push_back(&loop);
        std::stable_sort(sorted.begin(), sorted.end(), [](const CKrvClosedLoop* a, const CKrvClosedLoop* b) {
            return a->m_SignedArea < b->m_SignedArea;
        });
        const std::vector<int> enclosing = NearestEnclosing(sorted);
        std::vector<std::multiset<const CKrvClosedLoop*>> islands(sorted.size());
        std::vector<std::size_t> held(sorted.size(), 0);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (enclosing[i] >= 0)
                islands[static_cast<std::size_t>(enclosing[i])].insert(sorted[i]);
            for (int up = enclosing[i]; up >= 0; up = enclosing[static_cast<std::size_t>(up)])
                ++held[static_cast<std::size_t>(up)];
        }

        ASSERT_EQ(FindIslands(set.m_Loops), kKrvDone) << seed;
        std::size_t place = 0;
        for (const CKrvClosedLoop& loop : set.m_Loops) {
            ASSERT_EQ(&loop, sorted[place]) << seed;
            std::multiset<const CKrvClosedLoop*> listed;
            for (const LoopRef& island : loop.m_Islands)
                listed.insert(&*island);
            EXPECT_EQ(listed, islands[place]) << "seed " << seed << ", loop " << place;
            EXPECT_EQ(loop.IslandCount(), held[place]) << "seed " << seed << ", loop " << place;
            EXPECT_EQ(loop.m_IslandFlag != 0, enclosing[place] >= 0) << "seed " << seed << ", loop " << place;
            islandsMet += enclosing[place] >= 0 ? 1 : 0;
            ++place;
        }
        loopsMet += place;
    }
    // Both kinds are met in numbers: loops inside others and loops in none.
    EXPECT_GT(islandsMet, loopsMet / 10);
    EXPECT_LT(islandsMet, loopsMet - loopsMet / 10);
}
