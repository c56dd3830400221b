// The result window's commands on many rooms, through the code the window
// runs (dialogs/ResultListCommands.h and the upper list's template) on a list
// without a window, with the real picking index and area previews:
// - Add all to the list with 10^3 and 10^4 unlisted rooms: previews, rows,
//   the sort by area and the renumbering (and how often the list's scroll
//   bars are set, which in the window costs an update each);
// - the merge of 10^2 and 10^3 selected adjacent rooms of a grid: the engine's
//   merge as the window's worker runs it, then the merged rows, previews and
//   index entries going and the new row coming;
// - a pick of each listed room in turn finding its row (the lookup of the
//   window's select message), 10^3 and 10^4 rows.
// Each case is fitted to n log n: benchmark prints the coefficient and how far
// the times stray from that growth (RMS), so a step that turned quadratic
// stands out.
#include <cmath>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/controls/CBenchListLayer.h"
#include "bench/engine/EngineBenchSetUp.h"
#include "controls/CListAreaDataT.h"
#include "core/CSettingsData.h"
#include "core/Globals.h"
#include "core/Warnings.h"
#include "dialogs/ResultListCommands.h"
#include "engine/elements/CKrvElement.h"
#include "engine/elements/FuzzValues.h"
#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/LoopMerge.h"
#include "engine/loops/RegionTracing.h"
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGeLineSeg2d.h"
#include "host/geometry/AcGePlane.h"
#include "picking/CAreaPreviews.h"
#include "picking/CRegionIndex.h"

namespace {

using CBenchAreaList = CListAreaDataT<CBenchLayer>;

void SetUp()
{
    g_settings = std::make_unique<CSettingsData>();
    SetBenchTolerances();
}

// The rooms of a grid of unit cells, traced as the boundary run traces them,
// each side its own line.  The rooms are in rows from the bottom, so the
// first n of them are n rooms that touch.
class CGridRooms {
public:
    explicit CGridRooms(long rooms)
    {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
        for (int i = 0; i <= side; ++i)
            for (int j = 0; j < side; ++j) {
                AddLine(m_Elements, j, i, j + 1, i);
                AddLine(m_Elements, i, j, i, j + 1);
            }
        CBoundaryNodeGraph graph;
        BuildNodeGraph(m_Elements, graph);
        TraceRegionPass(graph, m_Regions);
        FinishRegions(m_Regions, true);
        m_Regions.sort([](const CKrvClosedLoop& a, const CKrvClosedLoop& b) { return Lowest(a) < Lowest(b); });
        m_Count = m_Regions.size();
    }

    LoopList& Regions() { return m_Regions; }

    // The regions back as the boundary run left them: none listed, and the
    // ones a merge made gone.
    void Reset()
    {
        while (m_Regions.size() > m_Count)
            m_Regions.pop_back();
        for (CKrvClosedLoop& region : m_Regions)
            region.m_Mark = 0;
    }

private:
    // The lowest corner, bottom row first.
    static std::pair<double, double> Lowest(const CKrvClosedLoop& region)
    {
        std::pair<double, double> lowest(1e300, 1e300);
        for (const LoopPoint& p : region.m_Polygon.outer())
            lowest = std::min(lowest, std::make_pair(p.y(), p.x()));
        return lowest;
    }

    ElementList m_Elements;
    LoopList m_Regions;
    std::size_t m_Count = 0;
};

// One grid per size, made once.
CGridRooms& Rooms(long count)
{
    static std::map<long, std::unique_ptr<CGridRooms>> s_grids;
    std::unique_ptr<CGridRooms>& grid = s_grids[count];
    if (grid == nullptr)
        grid = std::make_unique<CGridRooms>(count);
    return *grid;
}

std::unique_ptr<CBenchAreaList> EmptyList()
{
    auto list = std::make_unique<CBenchAreaList>();
    list->m_RowHeight = 20;
    list->m_HeaderHeight = 20;
    list->OnCreate();
    return list;
}

void BM_AddAllToTheList(benchmark::State& state)
{
    const long rooms = state.range(0);
    CGridRooms& grid = Rooms(rooms);
    const AcArray<int> viewports;
    int added = 0;
    long scrollBarSets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid.Reset();
        CRegionIndex index;
        index.Build(grid.Regions());
        auto previews = std::make_unique<CAreaPreviews>(AcGePlane::kXYPlane, viewports);
        std::unique_ptr<CBenchAreaList> list = EmptyList();
        state.ResumeTiming();
        added = AddAllRows(*list, index, previews.get(), [] {});
        state.PauseTiming();
        scrollBarSets = list->scrollBarSets;
        previews.reset();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = added;
    // Per batch of rows, not per row: in the window each is an update.
    state.counters["scroll bar sets"] = static_cast<double>(scrollBarSets);
    state.SetComplexityN(rooms);
}

// Every room of a grid of 10^4 listed, as after Add all, and the first n
// of them, side by side, selected and merged.
void BM_MergeSelectedRooms(benchmark::State& state)
{
    const long selected = state.range(0);
    CGridRooms& grid = Rooms(10000);
    const AcArray<int> viewports;
    std::size_t rowsAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid.Reset();
        CRegionIndex index;
        index.Build(grid.Regions());
        auto previews = std::make_unique<CAreaPreviews>(AcGePlane::kXYPlane, viewports);
        std::unique_ptr<CBenchAreaList> list = EmptyList();
        LoopSelection selection;
        for (LoopRef region = grid.Regions().begin(); region != grid.Regions().end(); ++region) {
            region->m_Mark = 1;
            previews->AddAreaPreview(AcCmColor(), *region);
            list->AddRow(AreaRow{NextRowNumber(list->GetItemCount()), &*region});
            if (static_cast<long>(selection.size()) < selected)
                selection.push_back(region);
        }
        ElementList store;
        LoopList results;
        state.ResumeTiming();
        // The worker's step, then what the window does with its results.
        RunMergeStep(selection, store, results, true);
        std::vector<CKrvClosedLoop*> merged;
        for (const LoopRef& loop : selection)
            merged.push_back(&*loop);
        const std::deque<LoopRef> made = MergedRegions(results);
        grid.Regions().splice(grid.Regions().end(), results);
        const std::vector<int> rows = AddMergedRows(*list, index, previews.get(), made, merged, [] {});
        benchmark::DoNotOptimize(rows.size());
        state.PauseTiming();
        rowsAfter = static_cast<std::size_t>(list->GetItemCount());
        previews.reset();
        list.reset();
        index.Clear();
        grid.Reset();
        store.clear();
        state.ResumeTiming();
    }
    state.counters["rows after"] = static_cast<double>(rowsAfter);
    state.SetComplexityN(selected);
}

// Each listed room picked once: its row found by its serial.
void BM_PickEachListedRoom(benchmark::State& state)
{
    const long rooms = state.range(0);
    CGridRooms& grid = Rooms(rooms);
    grid.Reset();
    std::unique_ptr<CBenchAreaList> list = EmptyList();
    std::vector<int> serials;
    for (CKrvClosedLoop& region : grid.Regions()) {
        list->AddRow(AreaRow{list->GetItemCount() + 1, &region});
        serials.push_back(region.m_Serial);
    }
    list->SortRows(1, false);
    for (auto _ : state) {
        long found = 0;
        for (int serial : serials)
            found += list->FindRowOfSerial(serial) >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(rooms);
}

}

BENCHMARK(BM_AddAllToTheList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_MergeSelectedRooms)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_PickEachListedRoom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

int main(int argc, char** argv)
{
    SetUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
