#include "engine/loops/CResumableWalk.h"

#include <gtest/gtest.h>

#include <cmath>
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

namespace {

// The face pass as the walks alone give it, with no early end for walks
// round the outside: every walk is traced whole and judged by its area.
void PlainFacePass(CBoundaryNodeGraph& graph, LoopList& regions)
{
    for (int n = 0; !graph.IsEmpty() && n < 100000; ++n) {
        CTracePath path;
        std::uint8_t closedLate = 0;
        CKrvBoundaryNode closing;
        graph.TracePath(path, TurnFace, closedLate, closing);
        if (closedLate == 0 && path.Size() > 1) {
            closing = *path.At(1);
            regions.emplace_back(path);
            if (regions.back().SignedArea() < 0.0)
                regions.pop_back();
        }
        if (closing.m_Element == nullptr)
            break;
        graph.RemoveClosingEdge(closing);
    }
}

// The lattice side (x, y)-(x, y + 1) as an arc bulging 0.3 to the left,
// beyond both its ends.
std::unique_ptr<CKrvElement> MakeLeftBulge(int x, int y)
{
    const double sagitta = 0.3;
    const double radius = (0.25 + sagitta * sagitta) / (2.0 * sagitta);
    const double cx = x - sagitta + radius;
    const double cy = y + 0.5;
    const double half = std::atan2(0.5, cx - x);
    return MakeArc(cx, cy, radius, 3.14159265358979323846 - half, 3.14159265358979323846 + half);
}

// Unit sides of an 8 x 8 lattice, each drawn at random: rooms, corridors
// and lines joining them (bridges); for some seeds vertical sides as arcs
// bulging to the left, for others some sides drawn twice.
void AddLatticeSides(ElementList& list, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    const int twice = seed % 3 == 0 ? 8 : 0;
    for (int x = 0; x <= 8; ++x) {
        for (int y = 0; y <= 8; ++y) {
            if (x < 8 && percent(random) < 55) {
                list.push_back(MakeLine(x, y, x + 1, y));
                if (percent(random) < twice)
                    list.push_back(MakeLine(x, y, x + 1, y));
            }
            if (y < 8 && percent(random) < 55) {
                const bool bulge = seed % 2 == 0 && percent(random) < 30;
                list.push_back(bulge ? MakeLeftBulge(x, y) : MakeLine(x, y, x, y + 1));
                if (percent(random) < twice)
                    list.push_back(MakeLine(x, y, x, y + 1));
            }
        }
    }
}

// The regions that outlast the small loop pass, in order, each by its area
// and the nodes of its walk.  Of two lines drawn over each other either may
// bound a region, and the empty loop between them may or may not be found:
// neither changes what is measured.
std::string DescribeRegions(LoopList& loops)
{
    std::ostringstream out;
    for (CKrvClosedLoop& loop : loops) {
        if (loop.SignedArea() < 1e-5)
            continue;
        out << loop.SignedArea() << ":";
        for (const std::string& node : PathNodes(loop.m_Path))
            out << " " << node;
        out << "\n";
    }
    return out.str();
}

}  // namespace

// A walk that leaves the lowest node along a bridge goes round the outside
// of its component and is stopped early; the regions, their order and
// their walks are those of walks traced whole.  An arc reaching left round
// the lowest node makes the face below a bridge a room, which must be kept.
TEST_F(ResumableWalkTest, RegionsAreThoseOfWholeWalks)
{
    struct Case {
        std::string name;
        std::function<void(ElementList&)> make;
    };
    std::vector<Case> cases = {
        {"two squares joined by a line",
         [](ElementList& l) {
             AddRectangle(l, 0, 0, 1, 1);
             l.push_back(MakeLine(1, 1, 3, 2));
             AddRectangle(l, 3, 2, 4, 3);
         }},
        {"a room of 24 unit sides, a corridor from its lowest corner to a square",
         [](ElementList& l) {
             for (int i = 0; i < 6; ++i) {
                 l.push_back(MakeLine(i, 0, i + 1, 0));
                 l.push_back(MakeLine(6, i, 6, i + 1));
                 l.push_back(MakeLine(i + 1, 6, i, 6));
                 l.push_back(MakeLine(0, i + 1, 0, i));
             }
             l.push_back(MakeLine(0, 0, 1, -1));
             l.push_back(MakeLine(1, -1, 2, -2));
             AddRectangle(l, 2, -3, 3, -2);
         }},
        {"a line from the lowest node into a room closed by an arc on the left",
         [](ElementList& l) {
             const double degree = 3.14159265358979323846 / 180.0;
             l.push_back(MakeArc(0, 0, 10, 80 * degree, 280 * degree));
             l.push_back(MakeArc(0, 0, 10, -80 * degree, 80 * degree));
             const double x = 10 * std::cos(280 * degree);
             const double y = 10 * std::sin(280 * degree);
             l.push_back(MakeLine(x, y, x, y + 2));
             AddRectangle(l, x, y + 2, x + 1, y + 3);
         }},
    };
    for (unsigned seed = 1; seed <= 40; ++seed)
        cases.push_back({"lattice sides " + std::to_string(seed), [seed](ElementList& l) { AddLatticeSides(l, seed); }});
    for (const Case& c : cases) {
        ElementList elements;
        c.make(elements);
        CBoundaryNodeGraph graph;
        BuildNodeGraph(elements, graph);
        CBoundaryNodeGraph plain(graph);
        LoopList expected;
        PlainFacePass(plain, expected);
        LoopList obtained;
        TraceRegionPass(graph, obtained);
        EXPECT_EQ(DescribeRegions(obtained), DescribeRegions(expected)) << c.name;
        EXPECT_TRUE(graph.IsEmpty()) << c.name;
    }
}
