// The upper result list's row operations at 10^4 to 10^5 rows, through the
// list template itself on a layer without a window: a header click sort,
// Ctrl+A, a marquee dragged over every row, and the removal of the
// selected rows (all of them, and every other one).  Each case is fitted
// to n log n: benchmark prints the coefficient and how far the times stray
// from that growth (RMS), so a pass that turned quadratic stands out.
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/controls/CBenchListLayer.h"
#include "controls/CListAreaDataT.h"
#include "core/CSettingsData.h"
#include "engine/elements/CKrvElement.h"
#include "host/geometry/AcGeCircArc2d.h"

namespace {

using CBenchAreaList = CListAreaDataT<CBenchLayer>;

// Regions with random measures, made once for the largest size.
class CRegions
{
public:
    static CRegions& Instance()
    {
        static CRegions s_regions;
        return s_regions;
    }

    std::unique_ptr<CBenchAreaList> List(long rows)
    {
        auto list = std::make_unique<CBenchAreaList>();
        list->m_RowHeight = 20;
        list->m_HeaderHeight = 20;
        list->OnCreate();
        auto loop = m_loops.begin();
        for (long i = 0; i < rows; ++i, ++loop)
            list->AddRow(AreaRow{static_cast<int>(i + 1), &*loop});
        return list;
    }

private:
    CRegions()
    {
        g_settings = std::make_unique<CSettingsData>();
        m_circle = CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(AcGePoint2d(0.0, 0.0), 1.0), kKindCircle);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> measure(0.0, 1000.0);
        for (long i = 0; i < 100000; ++i) {
            m_loops.emplace_back(m_circle.get());
            // Whole numbers between 0 and 999: many equal areas, as a
            // drawing of equal rooms has.
            m_loops.back().m_NetArea = static_cast<double>(static_cast<int>(measure(random)));
            m_loops.back().m_PerimeterCache = measure(random);
        }
    }

    std::unique_ptr<CKrvElement> m_circle;
    std::list<CKrvClosedLoop> m_loops;
};

void BM_HeaderClickSort(benchmark::State& state)
{
    std::unique_ptr<CBenchAreaList> list = CRegions::Instance().List(state.range(0));
    for (auto _ : state) {
        // A click on the area header sorts, the next one only reverses: a
        // fresh sort column each time.
        list->m_SortColumn = -1;
        list->OnLButtonDown(ListPoint{100, 5}, kMouseLeft);
        list->OnLButtonUp(ListPoint{100, 5}, 0);
        list->SortRows(2, true);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SelectAll(benchmark::State& state)
{
    std::unique_ptr<CBenchAreaList> list = CRegions::Instance().List(state.range(0));
    for (auto _ : state) {
        list->OnKeyDown('A', true, false);
        benchmark::DoNotOptimize(list->m_Selection.size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_MarqueeOverAllRows(benchmark::State& state)
{
    std::unique_ptr<CBenchAreaList> list = CRegions::Instance().List(state.range(0));
    list->m_MarqueeRect = ListRect{5, 0, 150, static_cast<int>(state.range(0)) * 20 + 40};
    for (auto _ : state) {
        list->SelectByMarquee();
        benchmark::DoNotOptimize(list->m_Selection.size());
    }
    state.SetComplexityN(state.range(0));
}

void RemoveSelected(benchmark::State& state, int every)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CBenchAreaList> list = CRegions::Instance().List(state.range(0));
        for (long row = 0; row < state.range(0); row += every)
            list->m_Selection.insert(list->m_Selection.end(), static_cast<int>(row));
        std::vector<int> ids;
        state.ResumeTiming();
        list->RemoveSelectedRows(ids);
        benchmark::DoNotOptimize(ids.size());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_RemoveAllSelectedRows(benchmark::State& state)
{
    RemoveSelected(state, 1);
}

void BM_RemoveEveryOtherRow(benchmark::State& state)
{
    RemoveSelected(state, 2);
}

}

BENCHMARK(BM_HeaderClickSort)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SelectAll)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_MarqueeOverAllRows)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_RemoveAllSelectedRows)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_RemoveEveryOtherRow)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

BENCHMARK_MAIN();
