#include "engine/loops/CBoundaryNodeGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/FuzzValues.h"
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

}  // namespace

TEST_F(BoundaryNodeGraphTest, BuildKeepsOnlyCycles)
{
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
    std::uint8_t closedLate = 1;
    CKrvBoundaryNode closing;

    CBoundaryNodeGraph copy(graph);
    copy.TracePath(path, TurnOutline, closedLate, closing);
    EXPECT_EQ(closedLate, 0);
    EXPECT_EQ(PathNodes(path), (std::vector<std::string>{"(1,0)", "(0,0)", "(0,1)", "(1,1)", "(2,1)", "(2,0)"}));
    // Every node of the outline loses all its edges, the shared side too.
    copy.RemovePathEdges(path);
    EXPECT_TRUE(copy.IsEmpty());

    graph.TracePath(path, TurnFace, closedLate, closing);
    EXPECT_EQ(closedLate, 0);
    EXPECT_EQ(PathNodes(path), (std::vector<std::string>{"(1,0)", "(0,0)", "(0,1)", "(1,1)"}));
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
             AddRectangle(l, 0, 0, 1, 1);
             l.push_back(MakeLine(0, 0, 1, 1));
         },
         TurnFace,
         {"(1,1)", "(0,0)", "(0,1)"}},
        {"squares touching at a corner: the touching node twice",
         [](ElementList& l) {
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
    EXPECT_NO_THROW(graph.RemoveClosingEdge(edge));
    EXPECT_TRUE(graph.IsEmpty());
    EXPECT_NO_THROW(graph.RemoveClosingEdge(edge));
    EXPECT_NO_THROW(graph.RemoveClosingEdge(CKrvBoundaryNode()));
}
