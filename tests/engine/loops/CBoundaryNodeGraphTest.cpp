#include "engine/loops/CBoundaryNodeGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/elements/FuzzValues.h"
#include "engine/loops/CNodeTurnOrder.h"
#include "engine/loops/RegionTracing.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class BoundaryNodeGraphTest : public EngineTest {};

std::vector<std::size_t> Degrees(const CBoundaryNodeGraph& graph)
{
    std::vector<std::size_t> degrees;
    for (int node = graph.FirstNode(); node >= 0 && node < graph.NodeLimit(); ++node) {
        if (graph.HasNode(node))
            degrees.push_back(graph.Entries(node).size());
    }
    return degrees;
}

// Two unit squares side by side: A (0,0), F (0,1), B (1,0), E (1,1),
// C (2,0), D (2,1), with the shared side BE.
void AddTwoSquares(ElementList& list)
{
    list.push_back(MakeLine(0, 0, 1, 0));
    list.push_back(MakeLine(1, 0, 2, 0));
    list.push_back(MakeLine(2, 0, 2, 1));
    list.push_back(MakeLine(2, 1, 1, 1));
    list.push_back(MakeLine(1, 1, 0, 1));
    list.push_back(MakeLine(0, 1, 0, 0));
    list.push_back(MakeLine(1, 0, 1, 1));
}

// An arc from the origin leaving it along angle, bending counter-clockwise
// for a positive radius and clockwise for a negative one, over sweep.
std::unique_ptr<CKrvElement> ArcFromOrigin(double angle, double radius, double sweep)
{
    const double side = radius > 0 ? 1.0 : -1.0;
    const double r = std::fabs(radius);
    const double cx = -side * r * std::sin(angle);
    const double cy = side * r * std::cos(angle);
    const double atOrigin = std::atan2(-cy, -cx);
    return side > 0 ? MakeArc(cx, cy, r, atOrigin, atOrigin + sweep) : MakeArc(cx, cy, r, atOrigin - sweep, atOrigin);
}

// A hub of edges leaving the origin, out to a ring of nodes joined in
// turn by lines: lines at even steps over the given span of directions,
// and among them the cases where the turn rule decides by its tie and
// tangent rules: lines within the tie angle of each other, within the
// clear angle and just beyond it, arcs leaving along a line's direction
// and bending either way, two arcs on one circle, and two arcs whose
// tangents part by more than the clear angle but whose chords, a short way
// out, lie the other way round.
void AddHub(ElementList& list, double from, double span, int lines)
{
    std::vector<std::unique_ptr<CKrvElement>> spokes;
    const double step = span / lines;
    for (int k = 0; k < lines; ++k) {
        double angle = from + step * (k + 0.5);
        // Every fourth line leans next to the one before it, by the tie
        // angle or less, by less than the clear angle or just beyond it.
        if (k % 4 == 1) {
            const double leans[] = {5e-10, -5e-10, 5e-8, 2e-7};
            angle = from + step * (k - 0.5) + leans[(k / 4) % 4];
        }
        spokes.push_back(MakeLine(0, 0, 2 * std::cos(angle), 2 * std::sin(angle)));
        if (k % 8 == 3) {
            spokes.push_back(ArcFromOrigin(angle, 4.0, 0.45));
            spokes.push_back(ArcFromOrigin(angle, -5.0, 0.4));
        }
        if (k % 8 == 6) {
            // Tangent to each other and to the line, with the same curvature.
            spokes.push_back(ArcFromOrigin(angle + 3e-10, 3.0, 0.5));
            spokes.push_back(ArcFromOrigin(angle + 3e-10, 3.0, 0.3));
        }
        if (k % 8 == 7) {
            spokes.push_back(ArcFromOrigin(angle + 0.3 * step, 4.0, 0.45));
            spokes.push_back(ArcFromOrigin(angle + 0.3 * step + 5e-6, -5.0, 0.4));
        }
    }
    std::vector<AcGePoint2d> ring;
    for (const auto& spoke : spokes) {
        const AcGePoint3d a = spoke->EndPoint(0);
        const AcGePoint3d b = spoke->EndPoint(1);
        ring.push_back(std::hypot(a.x, a.y) > std::hypot(b.x, b.y) ? AcGePoint2d(a.x, a.y) : AcGePoint2d(b.x, b.y));
        list.push_back(std::move(spokes[&spoke - spokes.data()]));
    }
    std::sort(ring.begin(), ring.end(), [](const AcGePoint2d& p, const AcGePoint2d& q) {
        return std::atan2(p.y, p.x) < std::atan2(q.y, q.x);
    });
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const AcGePoint2d& p = ring[i];
        const AcGePoint2d& q = ring[(i + 1) % ring.size()];
        list.push_back(MakeLine(p.x, p.y, q.x, q.y));
    }
}

using Step = std::tuple<const CKrvElement*, int, int>;

Step StepOf(const CKrvBoundaryNode& entry)
{
    return Step(entry.m_Element, entry.m_HomeNode, entry.m_FarEnd);
}

// Every entry of the graph, and those given, taken as an arrival at its
// far node: the edge each turn rule leaves by there; then the first two
// steps of a start by each rule.
std::vector<Step> Turns(const CBoundaryNodeGraph& graph, const std::vector<CKrvBoundaryNode>& extra)
{
    std::vector<CKrvBoundaryNode> arrivals = extra;
    for (int node = graph.FirstNode(); node >= 0 && node < graph.NodeLimit(); ++node) {
        for (const CKrvBoundaryNode& entry : graph.Entries(node))
            arrivals.push_back(entry);
    }
    std::vector<Step> turns;
    for (int mode : {TurnOutline, TurnFace}) {
        for (const CKrvBoundaryNode& arrival : arrivals) {
            CKrvBoundaryNode next;
            if (graph.PickNextEdge(arrival, mode, next) == kKrvDone)
                turns.push_back(StepOf(next));
        }
        CKrvBoundaryNode entry0;
        CKrvBoundaryNode entry1;
        bool found = false;
        graph.StartPath(mode, entry0, entry1, found);
        if (found) {
            turns.push_back(StepOf(entry0));
            turns.push_back(StepOf(entry1));
        }
    }
    return turns;
}

std::vector<std::vector<Step>> Walks(const LoopList& loops)
{
    std::vector<std::vector<Step>> walks;
    for (const CKrvClosedLoop& loop : loops) {
        walks.emplace_back();
        for (const auto& step : loop.m_Path.ByPosition())
            walks.back().push_back(StepOf(step.second));
    }
    return walks;
}

std::vector<CKrvBoundaryNode> EntriesOf(const CBoundaryNodeGraph& graph, int node)
{
    std::vector<CKrvBoundaryNode> entries;
    for (const CKrvBoundaryNode& entry : graph.Entries(node))
        entries.push_back(entry);
    return entries;
}

int HubNode(const CBoundaryNodeGraph& graph)
{
    int hub = graph.FirstNode();
    for (int node = graph.FirstNode(); node >= 0 && node < graph.NodeLimit(); ++node) {
        if (graph.Entries(node).size() > graph.Entries(hub).size())
            hub = node;
    }
    return hub;
}

}  // namespace

TEST_F(BoundaryNodeGraphTest, BuildKeepsOnlyCycles)
{
    // The gaps below are multiples of this tolerance. At radius 1 the arc that stops 0.5 EF short
    // of a full turn leaves a gap of that length, so its ends fall together.
    const double ef = g_fuzz.m_ElementalFuzz;
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        std::vector<std::size_t> degrees;
        std::size_t selfClosed;
    };
    const std::vector<Case> cases = {
        {"empty list", [](ElementList&) {}, {}, 0},
        {"point element", [](ElementList& l) { l.push_back(MakePoint(1, 1)); }, {}, 0},
        {"open chain",
         [](ElementList& l) {
             // Dropping the two loose ends leaves new ones, and so on until none of the three
             // lines remains.
             l.push_back(MakeLine(0, 0, 1, 0));
             l.push_back(MakeLine(1, 0, 1, 1));
             l.push_back(MakeLine(1, 1, 2, 1));
         },
         {},
         0},
        {"square with a tail",
         [](ElementList& l) {
             AddRectangle(l, 0, 0, 1, 1);
             l.push_back(MakeLine(1, 1, 2, 2));
             l.push_back(MakeLine(2, 2, 3, 2));
         },
         {2, 2, 2, 2},
         0},
        {"line and arc between two nodes",
         [](ElementList& l) {
             // Two edges join the same pair of nodes here, so an edge cannot be told by its nodes
             // alone.
             l.push_back(MakeLine(-1, 0, 1, 0));
             l.push_back(MakeArc(0, 0, 1, 0.0, kPi));
         },
         {2, 2},
         0},
        {"arc closing within the tolerance",
         [ef](ElementList& l) { l.push_back(MakeArc(0, 0, 1, 0.0, 2.0 * kPi - 0.5 * ef)); },
         {},
         1},
        {"a short line whose ends share a node only through a point between them",
         [ef](ElementList& l) {
             // The second line starts 0.75 EF from both ends of the first, and its slightly
             // smaller x puts it ahead of them, so both can join its node. The first line's own
             // ends are 1.5 EF apart, so it does not count as self-closed.
             l.push_back(MakeLine(0, 0, 0, 1.5 * ef));
             l.push_back(MakeLine(-0.01 * ef, 0.75 * ef, -1, 0.75 * ef));
         },
         {},
         0},
        {"two squares sharing a side", [](ElementList& l) { AddTwoSquares(l); }, {2, 2, 3, 3, 2, 2}, 0},
    };
    for (const Case& c : cases) {
        ElementList list;
        c.make(list);
        CBoundaryNodeGraph graph;
        EXPECT_EQ(BuildNodeGraph(list, graph), kKrvDone) << c.name;
        EXPECT_EQ(Degrees(graph), c.degrees) << c.name;
        EXPECT_EQ(graph.SelfClosedElements().size(), c.selfClosed) << c.name;
    }
}

TEST_F(BoundaryNodeGraphTest, NodeMergeIsNotTransitive)
{
    // End points 0.6 x EF apart in a row: A and B share a node, C gets its
    // own although it lies within the tolerance of B.  The three lines
    // leave the row to a common far node, so the merge shows in the degrees.
    const double step = 0.6 * g_fuzz.m_ElementalFuzz;
    ElementList list;
    list.push_back(MakeLine(0, 0, 5, 5));
    list.push_back(MakeLine(step, 0, 5, 5));
    list.push_back(MakeLine(2 * step, 0, 5, 5));
    list.push_back(MakeLine(0, 0, 2 * step, -3));
    list.push_back(MakeLine(2 * step, -3, 2 * step, 0));
    CBoundaryNodeGraph graph;
    BuildNodeGraph(list, graph);
    ASSERT_EQ(graph.NodeCount(), 4u);
    EXPECT_EQ(graph.Entries(graph.FirstNode()).size(), 3u);
}

TEST_F(BoundaryNodeGraphTest, EntriesAreTwinsOrderedByElementNumber)
{
    ElementList list;
    AddTwoSquares(list);
    CBoundaryNodeGraph graph;
    BuildNodeGraph(list, graph);
    for (int node = graph.FirstNode(); node >= 0 && node < graph.NodeLimit(); ++node) {
        std::int32_t previous = 0;
        for (const CKrvBoundaryNode& entry : graph.Entries(node)) {
            EXPECT_GT(entry.ElementNo(), previous);
            previous = entry.ElementNo();
            ASSERT_TRUE(graph.HasNode(entry.m_FarNode));
            const CKrvBoundaryNode* twin = graph.FindEntry(entry.m_FarNode, entry.m_Element);
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(twin->m_FarNode, node);
            EXPECT_EQ(twin->m_FarEnd, 1 - entry.m_FarEnd);
        }
    }
}

TEST_F(BoundaryNodeGraphTest, TracingTwoSquares)
{
    ElementList list;
    AddTwoSquares(list);
    CBoundaryNodeGraph graph;
    BuildNodeGraph(list, graph);
    CTracePath path;
    // Starts at 1, so the 0 expected below must come from TracePath.
    std::uint8_t closedLate = 1;
    CKrvBoundaryNode closing;

    // The outline is traced and removed on a copy, since the face walks further down need the full
    // graph.
    CBoundaryNodeGraph copy(graph);
    copy.TracePath(path, TurnOutline, closedLate, closing);
    EXPECT_EQ(closedLate, 0);
    EXPECT_EQ(PathNodes(path), (std::vector<std::string>{"(1,0)", "(0,0)", "(0,1)", "(1,1)", "(2,1)", "(2,0)"}));
    // Every node of the outline loses all its edges, the shared side too.
    copy.RemovePathEdges(path);
    EXPECT_TRUE(copy.IsEmpty());

    graph.TracePath(path, TurnFace, closedLate, closing);
    EXPECT_EQ(closedLate, 0);
    // At (1,1) the outline went on to (2,1), while the face walk turns down the shared side.
    EXPECT_EQ(PathNodes(path), (std::vector<std::string>{"(1,0)", "(0,0)", "(0,1)", "(1,1)"}));
    // This edge belongs to the first square alone. With it gone the rest of that square is a loose
    // chain and goes too, while the shared side stays for the second square.
    graph.RemoveClosingEdge(*path.At(1));
    graph.TracePath(path, TurnFace, closedLate, closing);
    EXPECT_EQ(PathNodes(path), (std::vector<std::string>{"(2,0)", "(1,0)", "(1,1)", "(2,1)"}));
    graph.RemoveClosingEdge(*path.At(1));
    EXPECT_TRUE(graph.IsEmpty());
}

TEST_F(BoundaryNodeGraphTest, TracingShapes)
{
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        int mode;
        std::vector<std::string> nodes;
    };
    const std::vector<Case> cases = {
        {"square, outline", [](ElementList& l) { AddRectangle(l, 0, 0, 1, 1); }, TurnOutline,
         {"(1,0)", "(0,0)", "(0,1)", "(1,1)"}},
        {"square, face", [](ElementList& l) { AddRectangle(l, 0, 0, 1, 1); }, TurnFace,
         {"(1,0)", "(0,0)", "(0,1)", "(1,1)"}},
        {"square with a diagonal: the upper-left triangle",
         [](ElementList& l) {
             // At (1,1) the face walk takes the diagonal back to (0,0) and not the side to (1,0).
             AddRectangle(l, 0, 0, 1, 1);
             l.push_back(MakeLine(0, 0, 1, 1));
         },
         TurnFace,
         {"(1,1)", "(0,0)", "(0,1)"}},
        {"squares touching at a corner: the touching node twice",
         [](ElementList& l) {
             // A walk that ended on meeting (1,1) again would miss the way back to (1,0).
             AddRectangle(l, 0, 0, 1, 1);
             AddRectangle(l, 1, 1, 2, 2);
         },
         TurnOutline,
         {"(1,0)", "(0,0)", "(0,1)", "(1,1)", "(1,2)", "(2,2)", "(2,1)", "(1,1)"}},
        // Across the line and back: the outline of a bridged pair of squares
        // goes round both.
        {"dumbbell, outline",
         [](ElementList& l) {
             l.push_back(MakeLine(0, 0, 1, 0));
             l.push_back(MakeLine(1, 0, 1, 0.5));
             l.push_back(MakeLine(1, 0.5, 1, 1));
             l.push_back(MakeLine(1, 1, 0, 1));
             l.push_back(MakeLine(0, 1, 0, 0));
             // This bridge lies on no cycle, but its ends have three edges, so building the graph
             // keeps it. The walk crosses it both ways, which makes 12 steps over 11 lines.
             l.push_back(MakeLine(1, 0.5, 2, 0.5));
             l.push_back(MakeLine(2, 0, 3, 0));
             l.push_back(MakeLine(3, 0, 3, 1));
             l.push_back(MakeLine(3, 1, 2, 1));
             l.push_back(MakeLine(2, 1, 2, 0.5));
             l.push_back(MakeLine(2, 0.5, 2, 0));
         },
         TurnOutline,
         {"(1,0)", "(0,0)", "(0,1)", "(1,1)", "(1,0.5)", "(2,0.5)", "(2,1)", "(3,1)", "(3,0)", "(2,0)", "(2,0.5)",
          "(1,0.5)"}},
    };
    for (const Case& c : cases) {
        ElementList list;
        c.make(list);
        CBoundaryNodeGraph graph;
        BuildNodeGraph(list, graph);
        CTracePath path;
        std::uint8_t closedLate = 1;
        CKrvBoundaryNode closing;
        graph.TracePath(path, c.mode, closedLate, closing);
        EXPECT_EQ(closedLate, 0) << c.name;
        EXPECT_EQ(PathNodes(path), c.nodes) << c.name;
    }
}

TEST_F(BoundaryNodeGraphTest, RemoveClosingEdgeOfAnEmptiedGraphIsHarmless)
{
    ElementList list;
    AddRectangle(list, 0, 0, 1, 1);
    CBoundaryNodeGraph graph;
    BuildNodeGraph(list, graph);
    CTracePath path;
    std::uint8_t closedLate = 0;
    CKrvBoundaryNode closing;
    graph.TracePath(path, TurnFace, closedLate, closing);
    const CKrvBoundaryNode edge = *path.At(1);
    // Taking one side away leaves an open chain of three, which goes as well.
    EXPECT_NO_THROW(graph.RemoveClosingEdge(edge));
    EXPECT_TRUE(graph.IsEmpty());
    EXPECT_NO_THROW(graph.RemoveClosingEdge(edge));
    EXPECT_NO_THROW(graph.RemoveClosingEdge(CKrvBoundaryNode()));
}

// A node of many edges keeps their order by direction and answers the walks
// from it where the answer is clear; every answer must be the one the turn
// rule gives by keying and sorting the node's edges.  A hub all round (any
// arrival) and one with its edges on the right (the graph's first node,
// where every walk starts), each compared edge by edge with the rule as
// edges go between the visits and as edges are added, and over whole
// outline and face passes.
TEST_F(BoundaryNodeGraphTest, KeptTurnOrdersChooseAsTheTurnRule)
{
    struct Case {
        const char* name;
        double from;
        double span;
    };
    const std::vector<Case> cases = {
        {"all round", -kPi, 2 * kPi},
        {"on the right, where the walks start", -1.2, 2.4},
    };
    for (const Case& c : cases) {
        ElementList list;
        AddHub(list, c.from, c.span, 96);
        CBoundaryNodeGraph kept;
        BuildNodeGraph(list, kept);
        CBoundaryNodeGraph sorted(kept);
        sorted.KeepTurnOrders(false);
        const int hub = HubNode(kept);
        ASSERT_GE(kept.Entries(hub).size(), CNodeTurnOrder::kLeastEdges) << c.name;
        EXPECT_EQ(Turns(kept, {}), Turns(sorted, {})) << c.name;

        // Every fifth edge of the hub goes, round after round, while the
        // order kept at the first visit stays; the arrivals along edges
        // that went are asked too.
        std::vector<CKrvBoundaryNode> gone;
        for (int round = 0; round < 4; ++round) {
            const std::vector<CKrvBoundaryNode> hubEntries = EntriesOf(kept, hub);
            for (std::size_t i = 0; i < hubEntries.size(); i += 5) {
                kept.RemoveClosingEdge(hubEntries[i]);
                sorted.RemoveClosingEdge(hubEntries[i]);
                gone.push_back(hubEntries[i]);
            }
            EXPECT_EQ(Turns(kept, gone), Turns(sorted, gone)) << c.name << ", round " << round;
        }

        // Arcs added from the hub to ring nodes, leaving next to edges
        // there: the graph reads the hub's order afresh.
        ElementList added;
        std::vector<CKrvBoundaryNode> entries;
        const std::vector<CKrvBoundaryNode> hubEntries = EntriesOf(kept, hub);
        for (std::size_t i = 0; i < hubEntries.size(); i += 3) {
            const CKrvBoundaryNode& spoke = hubEntries[i];
            const AcGePoint3d far = spoke.m_Element->EndPoint(spoke.m_FarEnd);
            const double angle = std::atan2(far.y, far.x) + (i % 2 == 0 ? 0.2 : -0.2);
            // The circle through the origin and the far point, leaving the
            // origin along angle.
            const double normal = -std::sin(angle) * far.x + std::cos(angle) * far.y;
            const double radius = (far.x * far.x + far.y * far.y) / (2 * normal);
            const double sweep = 2 * std::asin(std::hypot(far.x, far.y) / (2 * std::fabs(radius)));
            added.push_back(ArcFromOrigin(angle, radius, sweep));
            CKrvElement* arc = added.back().get();
            const int hubEnd = arc->EndPoint(0).distanceTo(AcGePoint3d(0, 0, 0)) < 1e-9 ? 0 : 1;
            entries.push_back(CKrvBoundaryNode{hub, spoke.m_FarNode, arc, static_cast<std::int16_t>(1 - hubEnd)});
            entries.push_back(CKrvBoundaryNode{spoke.m_FarNode, hub, arc, static_cast<std::int16_t>(hubEnd)});
        }
        std::vector<CKrvBoundaryNode> copy = entries;
        kept.AddEntries(entries);
        sorted.AddEntries(copy);
        ASSERT_GE(kept.Entries(hub).size(), CNodeTurnOrder::kLeastEdges) << c.name;
        EXPECT_EQ(Turns(kept, {}), Turns(sorted, {})) << c.name << ", edges added";

        for (bool outline : {true, false}) {
            CBoundaryNodeGraph keptPass;
            BuildNodeGraph(list, keptPass);
            CBoundaryNodeGraph sortedPass(keptPass);
            sortedPass.KeepTurnOrders(false);
            LoopList keptLoops;
            LoopList sortedLoops;
            if (outline) {
                TraceOutlinePass(keptPass, keptLoops);
                TraceOutlinePass(sortedPass, sortedLoops);
            } else {
                TraceRegionPass(keptPass, keptLoops);
                TraceRegionPass(sortedPass, sortedLoops);
            }
            // The outline runs clockwise round the ring and keeps no loop.
            if (!outline) {
                EXPECT_FALSE(sortedLoops.empty()) << c.name;
            }
            EXPECT_EQ(Walks(keptLoops), Walks(sortedLoops)) << c.name << (outline ? ", outline pass" : ", face pass");
        }
    }
}
