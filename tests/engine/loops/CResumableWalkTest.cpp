#include "engine/loops/CResumableWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/loops/RegionTracing.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class ResumableWalkTest : public EngineTest {};

// A rectangle of width `pieces` whose bottom side is split into unit lines,
// each drawn twice.  Every face walk comes down the right side, is caught
// running to and fro between the first pair of doubled lines it meets, and
// is discarded; one line of the pair goes and the next walk starts over.
void AddDoubledBottom(ElementList& list, int pieces)
{
    list.push_back(MakeLine(0, 0, 0, 1));
    list.push_back(MakeLine(0, 1, pieces, 1));
    list.push_back(MakeLine(pieces, 1, pieces, 0));
    for (int i = 0; i < pieces; ++i) {
        list.push_back(MakeLine(i, 0, i + 1, 0));
        list.push_back(MakeLine(i, 0, i + 1, 0));
    }
}

// Lines between the points of a small lattice, crossing each other without
// a node and some drawn twice: walks of every kind, clean and late.
void AddRandomLines(ElementList& list, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(0, 5);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int i = 0; i < 40; ++i) {
        const int x1 = coordinate(random);
        const int y1 = coordinate(random);
        const int x2 = coordinate(random);
        const int y2 = coordinate(random);
        if (x1 == x2 && y1 == y2)
            continue;
        list.push_back(MakeLine(x1, y1, x2, y2));
        if (percent(random) < 25)
            list.push_back(MakeLine(x1, y1, x2, y2));
    }
}

std::string Describe(const CTracePath& path, std::uint8_t closedLate, const CKrvBoundaryNode& closing)
{
    std::ostringstream out;
    out << "flag " << int(closedLate);
    if (closedLate != 0)
        out << " closing " << closing.ElementNo() << "/" << closing.m_FarEnd;
    if (!path.Empty())
        out << " from " << path.ByPosition().begin()->first;
    for (const auto& step : path.ByPosition())
        out << " " << step.second.ElementNo() << "/" << step.second.m_FarEnd;
    return out.str();
}

// What a pass does to the graph between two walks.
using Removal = std::function<void(CBoundaryNodeGraph&, const CTracePath&, std::uint8_t, const CKrvBoundaryNode&)>;

void RemoveClosingEdgeOf(CBoundaryNodeGraph& graph, const CTracePath& path, std::uint8_t closedLate,
                         const CKrvBoundaryNode& closing)
{
    if (closedLate == 0 && path.Size() > 1)
        graph.RemoveClosingEdge(*path.At(1));
    else if (closedLate != 0)
        graph.RemoveClosingEdge(closing);
    else
        graph.Clear();
}

void RemoveWalkedNodes(CBoundaryNodeGraph& graph, const CTracePath& path, std::uint8_t, const CKrvBoundaryNode&)
{
    if (path.Empty()) {
        graph.Clear();
        return;
    }
    graph.RemovePathEdges(path);
    // The outline pass drops components too; here every component whose
    // first node lies left of x = 2 goes, which changes nodes no walk has
    // touched.
    while (!graph.IsEmpty() && graph.FirstHomePoint().x < 2.0 && graph.RemoveFirstComponent()) {
    }
}

// Walks the graph to the end twice, once with a fresh TracePath for every
// walk and once with the walker, and compares walk by walk.  Returns the
// number of walks that closed late.
int CompareWalks(const ElementList& elements, int mode, const Removal& remove, const std::string& name)
{
    CBoundaryNodeGraph fresh;
    BuildNodeGraph(elements, fresh);
    CBoundaryNodeGraph resumed(fresh);
    CResumableWalk walk(resumed, mode);
    int late = 0;
    for (int n = 0; !fresh.IsEmpty() && n < 10000; ++n) {
        CTracePath expected;
        std::uint8_t expectedLate = 0;
        CKrvBoundaryNode expectedClosing;
        fresh.TracePath(expected, mode, expectedLate, expectedClosing);
        CTracePath obtained;
        std::uint8_t obtainedLate = 0;
        CKrvBoundaryNode obtainedClosing;
        walk.Trace(obtained, obtainedLate, obtainedClosing);
        const std::string want = Describe(expected, expectedLate, expectedClosing);
        const std::string got = Describe(obtained, obtainedLate, obtainedClosing);
        EXPECT_EQ(got, want) << name << ", walk " << n;
        if (got != want)
            return late;
        late += expectedLate;
        remove(fresh, expected, expectedLate, expectedClosing);
        remove(resumed, obtained, obtainedLate, obtainedClosing);
    }
    EXPECT_TRUE(resumed.IsEmpty()) << name;
    return late;
}

}  // namespace

// The walker must give every walk exactly as a fresh trace would, while
// reusing lead-ins, in the face pass and in the outline pass.
TEST_F(ResumableWalkTest, WalksAreThoseOfAFreshTrace)
{
    struct Case {
        std::string name;
        std::function<void(ElementList&)> make;
    };
    std::vector<Case> cases = {
        {"doubled bottom", [](ElementList& l) { AddDoubledBottom(l, 6); }},
        {"two squares and a doubled side",
         [](ElementList& l) {
             AddRectangle(l, 0, 0, 1, 1);
             AddRectangle(l, 1, 0, 2, 1);
             l.push_back(MakeLine(1, 0, 1, 1));
         }},
    };
    for (unsigned seed = 1; seed <= 30; ++seed)
        cases.push_back({"random lines " + std::to_string(seed), [seed](ElementList& l) { AddRandomLines(l, seed); }});
    int late = 0;
    for (const Case& c : cases) {
        ElementList elements;
        c.make(elements);
        late += CompareWalks(elements, TurnFace, RemoveClosingEdgeOf, c.name + ", faces");
        late += CompareWalks(elements, TurnOutline, RemoveWalkedNodes, c.name + ", outlines");
    }
    // Otherwise nothing was resumed.
    EXPECT_GT(late, 10);
}

// The doubled pieces cost the face pass nothing but time: the rectangle is
// its one region.
TEST_F(ResumableWalkTest, DoubledLinesLeaveTheirRegion)
{
    ElementList elements;
    AddDoubledBottom(elements, 50);
    CBoundaryNodeGraph graph;
    BuildNodeGraph(elements, graph);
    LoopList regions;
    TraceRegionPass(graph, regions);
    EXPECT_TRUE(graph.IsEmpty());
    EXPECT_EQ(SortedAreas(regions), (std::vector<double>{50.0}));
}
