#include "engine/loops/LoopMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/geometry/algorithms/within.hpp>

#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

using MakeDrawing = std::function<void(ElementList&, ElementList&)>;

// The cells of a grid of unit squares, each side its own line.
void AddGrid(ElementList& l, int columns, int rows)
{
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x < columns; ++x)
            l.push_back(MakeLine(x, y, x + 1, y));
    for (int x = 0; x <= columns; ++x)
        for (int y = 0; y < rows; ++y)
            l.push_back(MakeLine(x, y, x, y + 1));
}

// Three unit squares in a row, sharing their sides.
void AddRow(ElementList& l, ElementList&)
{
    AddGrid(l, 3, 1);
}

// The centres of the cells of the 3 x 3 grid, but those named.
std::vector<AcGePoint2d> CellsBut(std::set<std::pair<int, int>> left)
{
    std::vector<AcGePoint2d> cells;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (left.count({x, y}) == 0)
                cells.emplace_back(x + 0.5, y + 0.5);
    return cells;
}

// A square of 10 at the origin and a square of 4 inside it, joined by a line
// from the middle of the left side of one to the left side of the other.
void AddBridgedSquares(ElementList& l)
{
    l.push_back(MakeLine(0, 0, 10, 0));
    l.push_back(MakeLine(10, 0, 10, 10));
    l.push_back(MakeLine(10, 10, 0, 10));
    l.push_back(MakeLine(0, 10, 0, 5));
    l.push_back(MakeLine(0, 5, 0, 0));
    l.push_back(MakeLine(3, 3, 7, 3));
    l.push_back(MakeLine(7, 3, 7, 7));
    l.push_back(MakeLine(7, 7, 3, 7));
    l.push_back(MakeLine(3, 7, 3, 5));
    l.push_back(MakeLine(3, 5, 3, 3));
    l.push_back(MakeLine(0, 5, 3, 5));
}

class LoopMergeTest : public EngineTest {
protected:
    void Trace(const MakeDrawing& make, bool islandDetection = true)
    {
        make(m_Elements, m_Closed);
        TraceRegions(m_Elements, m_Closed, m_Traced, islandDetection);
    }

    // The region a pick at the point would take: the smallest one that holds
    // it strictly inside.
    static LoopRef RegionAt(LoopList& regions, const AcGePoint2d& point)
    {
        LoopRef best = regions.end();
        for (LoopRef loop = regions.begin(); loop != regions.end(); ++loop) {
            if (!boost::geometry::within(LoopPoint(point.x, point.y), loop->m_Polygon))
                continue;
            if (best == regions.end() || std::fabs(loop->SignedArea()) < std::fabs(best->SignedArea()))
                best = loop;
        }
        if (best == regions.end())
            throw std::runtime_error("no region at the point");
        return best;
    }

    LoopSelection Select(const std::vector<AcGePoint2d>& points)
    {
        LoopSelection selection;
        for (const AcGePoint2d& point : points)
            selection.push_back(RegionAt(m_Traced.m_Regions, point));
        return selection;
    }

    // Every element a result refers to is one of the store's, and every
    // island is another result.
    static void ExpectOnlyOwnReferences(const LoopList& results, const ElementList& store)
    {
        std::set<const CKrvElement*> owned;
        for (const auto& element : store)
            owned.insert(element.get());
        std::set<const CKrvClosedLoop*> inResults;
        for (const CKrvClosedLoop& loop : results)
            inResults.insert(&loop);
        for (const CKrvClosedLoop& loop : results) {
            if (loop.m_SingleElement != nullptr) {
                EXPECT_EQ(owned.count(loop.m_SingleElement), 1u);
            }
            for (const auto& step : loop.m_Path.ByPosition())
                EXPECT_EQ(owned.count(step.second.m_Element), 1u);
            for (const LoopRef& island : loop.m_Islands)
                EXPECT_EQ(inResults.count(&*island), 1u);
        }
    }

    ElementList m_Elements;
    ElementList m_Closed;
    CTracedRegions m_Traced;
};

// What the caller gave, to compare after a merge that must change nothing.
struct CInputs {
    explicit CInputs(const LoopSelection& selection) : m_Selection(selection.begin(), selection.end())
    {
        for (const LoopRef& loop : selection)
            m_Loops.push_back({loop->m_Serial, loop->m_Path.Size(), loop->m_Islands.size(), loop->GetArea()});
    }

    bool operator==(const CInputs& other) const { return m_Selection == other.m_Selection && m_Loops == other.m_Loops; }

    struct Loop {
        int serial;
        std::size_t steps;
        std::size_t islands;
        double area;
        bool operator==(const Loop& o) const
        {
            return serial == o.serial && steps == o.steps && islands == o.islands && area == o.area;
        }
    };
    std::vector<LoopRef> m_Selection;
    std::vector<Loop> m_Loops;
};

std::vector<double> AreasOf(const std::deque<LoopRef>& loops)
{
    std::vector<double> areas;
    for (const LoopRef& loop : loops)
        areas.push_back(loop->GetArea());
    std::sort(areas.begin(), areas.end());
    return areas;
}

std::vector<double> PerimetersOf(const std::deque<LoopRef>& loops)
{
    std::vector<double> perimeters;
    for (const LoopRef& loop : loops)
        perimeters.push_back(loop->GetPerimeter());
    std::sort(perimeters.begin(), perimeters.end());
    return perimeters;
}

void ExpectNear(const std::vector<double>& obtained, const std::vector<double>& expected, double tolerance,
                const std::string& what)
{
    ASSERT_EQ(obtained.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(obtained[i], expected[i], tolerance * std::max(1.0, expected[i])) << what << " " << i;
}

}  // namespace

// The regions a merge leaves for the list, with their islands as holes; the
// islands themselves are results only as the holes of the others.
TEST_F(LoopMergeTest, MergedRegionsWithTheirHoles)
{
    const MakeDrawing neighbours = [](ElementList& l, ElementList&) {
        AddRectangle(l, 0, 0, 1, 1);
        l.push_back(MakeLine(1, 0, 2, 0));
        l.push_back(MakeLine(2, 0, 2, 1));
        l.push_back(MakeLine(2, 1, 1, 1));
    };
    const auto withNeighbour = [](std::function<void(ElementList&, ElementList&)> inside) {
        return [inside](ElementList& l, ElementList& closed) {
            AddRectangle(l, 0, 0, 10, 10);
            l.push_back(MakeLine(10, 0, 20, 0));
            l.push_back(MakeLine(20, 0, 20, 10));
            l.push_back(MakeLine(20, 10, 10, 10));
            inside(l, closed);
        };
    };
    const MakeDrawing circleIsland =
        withNeighbour([](ElementList& l, ElementList&) { l.push_back(MakeCircle(5, 5, 2)); });
    const MakeDrawing ellipseIsland =
        withNeighbour([](ElementList&, ElementList& closed) { closed.push_back(MakeEllipse(5, 5, 3, 2)); });
    // Its ends lie closer than the elemental tolerance: no edge of the graph
    // but a region by itself.
    const MakeDrawing nearlyClosedIsland = withNeighbour(
        [](ElementList& l, ElementList&) { l.push_back(MakeArc(5, 5, 2, 0.0, 2 * kPi - 1e-7)); });
    const MakeDrawing squareIsland = [](ElementList& l, ElementList&) {
        AddRectangle(l, 0, 0, 10, 10);
        AddRectangle(l, 3, 3, 7, 7);
    };
    const MakeDrawing ellipseInSquare = [](ElementList& l, ElementList& closed) {
        AddRectangle(l, 0, 0, 10, 10);
        closed.push_back(MakeEllipse(5, 5, 3, 2));
    };
    const MakeDrawing nested = [](ElementList& l, ElementList&) {
        AddCentredSquare(l, 0, 0, 10);
        AddCentredSquare(l, 0, 0, 6);
        AddCentredSquare(l, 0, 0, 2);
    };
    // The face between the squares runs out along the line, round the inner
    // square and back.
    const MakeDrawing bridged = [](ElementList& l, ElementList&) {
        AddBridgedSquares(l);
        l.push_back(MakeLine(10, 0, 20, 0));
        l.push_back(MakeLine(20, 0, 20, 10));
        l.push_back(MakeLine(20, 10, 10, 10));
    };
    const MakeDrawing block = [](ElementList& l, ElementList&) { AddGrid(l, 3, 3); };
    const double pi = kPi;

    struct Case {
        const char* name;
        MakeDrawing make;
        std::vector<AcGePoint2d> picks;
        bool islands;
        std::vector<double> areas;
        std::vector<double> perimeters;
        std::size_t results;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {"two adjacent unit squares", neighbours, {{0.5, 0.5}, {1.5, 0.5}}, true, {2}, {6}, 1, 1e-9},
        {"circle island of one of two squares", circleIsland, {{1, 1}, {15, 5}}, true, {200 - 4 * pi}, {60}, 2, 1e-6},
        {"circle island, island detection off", circleIsland, {{1, 1}, {15, 5}}, false, {200}, {60}, 1, 1e-9},
        {"ellipse island, a closed element", ellipseIsland, {{1, 1}, {15, 5}}, true, {200 - 6 * pi}, {60}, 2, 1e-3},
        {"ellipse island, island detection off", ellipseIsland, {{1, 1}, {15, 5}}, false, {200}, {60}, 1, 1e-9},
        {"an arc closed within the tolerance, an island", nearlyClosedIsland, {{1, 1}, {15, 5}}, true,
         {200 - 4 * pi}, {60}, 2, 1e-3},
        {"3 x 3 block without the centre", block, CellsBut({{1, 1}}), true, {8}, {12}, 2, 1e-9},
        {"3 x 3 block without the centre, island detection off", block, CellsBut({{1, 1}}), false, {9}, {12}, 1,
         1e-9},
        {"a hole touching the union at a node", block, CellsBut({{1, 1}, {0, 0}}), true, {7}, {12}, 1, 1e-9},
        {"a region and its square island", squareIsland, {{1, 1}, {5, 5}}, true, {100}, {40}, 1, 1e-9},
        {"a region and its ellipse island", ellipseInSquare, {{1, 1}, {5, 5}}, true, {100}, {40}, 1, 1e-9},
        {"a region and its island, which has an island", nested, {{4.5, 0}, {2, 0}}, true, {96}, {40}, 2, 1e-9},
        {"a face along a line to its island, and a neighbour", bridged, {{1, 1}, {15, 5}}, true, {184}, {60}, 1,
         1e-9},
        {"the same, island detection off", bridged, {{1, 1}, {15, 5}}, false, {184}, {60}, 1, 1e-9},
    };
    for (const Case& c : cases) {
        m_Elements.clear();
        m_Closed.clear();
        m_Traced = CTracedRegions();
        Trace(c.make, c.islands);
        LoopSelection selection = Select(c.picks);
        const CInputs before(selection);
        ElementList store;
        LoopList results;
        ASSERT_EQ(MergeLoopGroups(selection, store, results, c.islands), 100) << c.name;
        // Every selected region took part and stays selected.
        EXPECT_TRUE(CInputs(selection) == before) << c.name;
        EXPECT_EQ(results.size(), c.results) << c.name;
        const std::deque<LoopRef> regions = MergedRegions(results);
        ExpectNear(AreasOf(regions), c.areas, c.tolerance, std::string(c.name) + ": area");
        ExpectNear(PerimetersOf(regions), c.perimeters, c.tolerance, std::string(c.name) + ": perimeter");
        for (const LoopRef& region : regions)
            EXPECT_EQ(region->m_Islands.size(), c.results - 1) << c.name;
        ExpectOnlyOwnReferences(results, store);
    }
    EXPECT_TRUE(Warnings().empty());
}

// Whatever cells of a grid are selected, the regions a merge leaves for the
// list measure what the merged cells measured together: no hole is lost or
// counted twice, and no face outside the selection is added, also where a
// hole or the union itself touches at a corner.
TEST_F(LoopMergeTest, RandomSelectionsOfAGridKeepTheirArea)
{
    const int side = 5;
    Trace([side](ElementList& l, ElementList&) { AddGrid(l, side, side); });
    // The raw words of the generator, not a distribution, which differs
    // between standard libraries.
    std::mt19937 random(20261230u);
    for (int round = 0; round < 200; ++round) {
        const std::uint32_t bits = random();
        std::vector<AcGePoint2d> picks;
        for (int cell = 0; cell < side * side; ++cell)
            if ((bits >> cell) & 1u)
                picks.emplace_back(cell % side + 0.5, cell / side + 0.5);
        LoopSelection selection = Select(picks);
        ElementList store;
        LoopList results;
        ASSERT_EQ(MergeLoopGroups(selection, store, results, true), 100);
        double merged = 0.0;
        for (const LoopRef& cell : selection)
            merged += cell->GetArea();
        double listed = 0.0;
        for (const LoopRef& region : MergedRegions(results))
            listed += region->GetArea();
        EXPECT_NEAR(listed, merged, 1e-9) << "cells " << std::hex << bits;
        // A cell is merged when a cell beside it (not at its corner) is.
        const auto selected = [bits, side](int x, int y) {
            return x >= 0 && y >= 0 && x < side && y < side && ((bits >> (y * side + x)) & 1u) != 0;
        };
        std::size_t withNeighbour = 0;
        for (int cell = 0; cell < side * side; ++cell) {
            const int x = cell % side;
            const int y = cell / side;
            if (selected(x, y) && (selected(x - 1, y) || selected(x + 1, y) || selected(x, y - 1) || selected(x, y + 1)))
                ++withNeighbour;
        }
        EXPECT_EQ(selection.size(), withNeighbour == 0 ? picks.size() : withNeighbour) << std::hex << bits;
        EXPECT_EQ(results.empty(), withNeighbour == 0) << std::hex << bits;
        ExpectOnlyOwnReferences(results, store);
    }
    EXPECT_TRUE(Warnings().empty());
}

// Loops that share no element with another selected loop are not merged,
// and the caller's lists stay as they were.
TEST_F(LoopMergeTest, NothingToMerge)
{
    const MakeDrawing apart = [](ElementList& l, ElementList&) {
        AddRectangle(l, 0, 0, 1, 1);
        AddRectangle(l, 3, 0, 4, 1);
    };
    const MakeDrawing bridged = [](ElementList& l, ElementList&) { AddBridgedSquares(l); };
    struct Case {
        const char* name;
        MakeDrawing make;
        std::vector<AcGePoint2d> picks;
    };
    const std::vector<Case> cases = {
        {"two squares apart", apart, {{0.5, 0.5}, {3.5, 0.5}}},
        {"three in a row, the outer two", AddRow, {{0.5, 0.5}, {2.5, 0.5}}},
        {"one region named twice", AddRow, {{1.5, 0.5}, {1.5, 0.5}}},
        {"a face that runs along a line both ways, alone", bridged, {{1, 1}}},
        {"nothing selected", AddRow, {}},
    };
    for (const Case& c : cases) {
        m_Elements.clear();
        m_Closed.clear();
        m_Traced = CTracedRegions();
        Trace(c.make);
        LoopSelection selection = Select(c.picks);
        const CInputs before(selection);
        ElementList store;
        LoopList results;
        EXPECT_EQ(MergeLoopGroups(selection, store, results, true), 100) << c.name;
        EXPECT_TRUE(CInputs(selection) == before) << c.name;
        EXPECT_TRUE(results.empty()) << c.name;
        EXPECT_TRUE(store.empty()) << c.name;
        MergeGroups groups;
        EXPECT_EQ(GroupLoopsForMerge(selection, groups), 100) << c.name;
        EXPECT_TRUE(groups.empty()) << c.name;
        EXPECT_TRUE(CInputs(selection) == before) << c.name;
    }
}

// Only the loops that share elements with another selected loop stay in the
// selection, in the caller's order, and each group holds the boundary of
// its union.
TEST_F(LoopMergeTest, GroupsAndTheReducedSelection)
{
    Trace([](ElementList& l, ElementList&) {
        AddGrid(l, 3, 1);
        AddRectangle(l, 5, 0, 6, 1);
    });
    LoopSelection selection = Select({{2.5, 0.5}, {5.5, 0.5}, {0.5, 0.5}, {1.5, 0.5}});
    const LoopSelection chosen = selection;
    MergeGroups groups;
    ASSERT_EQ(GroupLoopsForMerge(selection, groups), 100);
    EXPECT_EQ(std::vector<LoopRef>(selection.begin(), selection.end()),
              std::vector<LoopRef>({chosen[0], chosen[2], chosen[3]}));
    ASSERT_EQ(groups.size(), 1u);
    std::vector<std::string> boundary = DescribeAll(groups.front());
    std::sort(boundary.begin(), boundary.end());
    std::vector<std::string> expected = {"line (0,0)-(1,0)", "line (1,0)-(2,0)", "line (2,0)-(3,0)", "line (3,0)-(3,1)",
                                         "line (0,1)-(1,1)", "line (1,1)-(2,1)", "line (2,1)-(3,1)", "line (0,0)-(0,1)"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(boundary, expected);
}

// A merged region keeps the element numbers of what it was made of, so it
// merges again with a region beside it.
TEST_F(LoopMergeTest, AMergedRegionMergesAgain)
{
    Trace(AddRow);
    LoopSelection first = Select({{0.5, 0.5}, {1.5, 0.5}});
    ElementList store;
    LoopList merged;
    ASSERT_EQ(MergeLoopGroups(first, store, merged, true), 100);
    ASSERT_EQ(merged.size(), 1u);
    LoopSelection second = {merged.begin(), RegionAt(m_Traced.m_Regions, AcGePoint2d(2.5, 0.5))};
    LoopList again;
    ASSERT_EQ(MergeLoopGroups(second, store, again, true), 100);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(again.front().GetArea(), 3.0, 1e-9);
    EXPECT_NEAR(again.front().GetPerimeter(), 8.0, 1e-9);
    EXPECT_EQ(second.size(), 2u);
    ExpectOnlyOwnReferences(again, store);
}

// A cancel at any poll of the merge, at whatever depth, leaves the selection,
// the selected loops, the store and the results as they were.
TEST_F(LoopMergeTest, ACancelAtAnyPollChangesNothing)
{
    Trace([](ElementList& l, ElementList&) { AddGrid(l, 3, 3); });
    struct Level {
        const char* name;
        std::function<void(LoopSelection&, ElementList&, LoopList&)> run;
    };
    const std::vector<Level> levels = {
        {"MergeLoopGroups", [](LoopSelection& s, ElementList& e, LoopList& r) { MergeLoopGroups(s, e, r, true); }},
        {"GroupLoopsForMerge",
         [](LoopSelection& s, ElementList& e, LoopList&) {
             MergeGroups groups;
             GroupLoopsForMerge(s, groups);
             for (ElementList& group : groups)
                 e.splice(e.end(), group);
         }},
    };
    for (const Level& level : levels) {
        int polls = 0;
        int cancelAt = 1;
        for (;; ++cancelAt) {
            LoopSelection selection = Select(CellsBut({{1, 1}}));
            const CInputs before(selection);
            ElementList store;
            LoopList results;
            polls = 0;
            SetAbortPollHook([&polls, cancelAt] {
                if (++polls == cancelAt)
                    RequestAbort(true);
            });
            bool cancelled = false;
            try {
                level.run(selection, store, results);
            } catch (const krv_exception& e) {
                EXPECT_TRUE(IsAbort(e));
                cancelled = true;
            }
            SetAbortPollHook(nullptr);
            RequestAbort(false);
            if (!cancelled) {
                EXPECT_FALSE(store.empty()) << level.name;
                break;
            }
            EXPECT_TRUE(CInputs(selection) == before) << level.name << " cancelled at poll " << cancelAt;
            EXPECT_TRUE(store.empty()) << level.name << " cancelled at poll " << cancelAt;
            EXPECT_TRUE(results.empty()) << level.name << " cancelled at poll " << cancelAt;
        }
        // The merge polls in every level: the grouping, the graph, the walks
        // and the island passes.
        EXPECT_GT(cancelAt, 20) << level.name;
    }
}

// The worker's entry ends a cancel quietly and any other failure with one
// warning, and neither leaves anything in the caller's lists.
TEST_F(LoopMergeTest, TheWorkerEntryGuardsTheMerge)
{
    Trace(AddRow);
    struct Case {
        const char* name;
        std::function<void()> atThirdPoll;
        int status;
        std::vector<std::wstring> warnings;
    };
    const std::vector<Case> cases = {
        {"no failure", nullptr, 100, {}},
        {"cancelled", [] { RequestAbort(true); }, 700, {}},
        {"a failure inside the engine", [] { throw std::runtime_error("bad geometry"); }, 700,
         {L"The calculation failed: bad geometry"}},
    };
    for (const Case& c : cases) {
        LoopSelection selection = Select({{0.5, 0.5}, {1.5, 0.5}, {2.5, 0.5}});
        const CInputs before(selection);
        ElementList store;
        LoopList results;
        int polls = 0;
        if (c.atThirdPoll)
            SetAbortPollHook([&polls, &c] {
                if (++polls == 3)
                    c.atThirdPoll();
            });
        const std::size_t warningsBefore = Warnings().size();
        EXPECT_EQ(RunMergeStep(selection, store, results, true), c.status) << c.name;
        SetAbortPollHook(nullptr);
        RequestAbort(false);
        EXPECT_EQ(std::vector<std::wstring>(Warnings().begin() + static_cast<long>(warningsBefore), Warnings().end()),
                  c.warnings)
            << c.name;
        EXPECT_TRUE(CInputs(selection) == before) << c.name;
        EXPECT_EQ(results.size(), c.status == 100 ? 1u : 0u) << c.name;
        EXPECT_EQ(store.empty(), c.status != 100) << c.name;
    }
}

// Every element whose number occurs more than once goes, copies of it under
// the same number included; the rest stays, in number order.
TEST_F(LoopMergeTest, DropSharedElements)
{
    ElementList made;
    for (int i = 0; i < 4; ++i)
        made.push_back(MakeLine(i, 0, i + 1, 0));
    std::vector<CKrvElement*> e;
    for (const auto& element : made)
        e.push_back(element.get());
    made.push_back(CKrvElement::CopyFrom(*e[2]));
    made.back()->m_ElementNo = e[2]->m_ElementNo;
    CKrvElement* copyOf2 = made.back().get();
    struct Case {
        const char* name;
        std::vector<CKrvElement*> in;
        std::vector<CKrvElement*> out;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one", {e[1]}, {e[1]}},
        {"the same twice", {e[1], e[1]}, {}},
        {"a copy under the same number", {e[3], copyOf2, e[0], e[2]}, {e[0], e[3]}},
        {"three times", {e[2], e[0], e[2], copyOf2}, {e[0]}},
        {"none shared, in number order", {e[3], e[1], e[0]}, {e[0], e[1], e[3]}},
    };
    for (Case c : cases) {
        EXPECT_EQ(DropSharedElements(c.in), 100) << c.name;
        EXPECT_EQ(c.in, c.out) << c.name;
    }
}
