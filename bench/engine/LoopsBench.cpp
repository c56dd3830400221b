// Growth of the tracing and region passes with the size of the drawing: the
// outline walks on a copy of the graph, the face walks on the graph, the
// choice of the outermost loops, and the small-loop and island passes with
// the island boundaries.  Every case runs at n and at 10 n; after the table
// the program prints the ratio of the two times beside the ratio that
// n log n growth would give (about 12 to 13 at these sizes) and the one of
// quadratic growth (100), so a pass that has become quadratic in some place
// stands out at once.
//
// The drawings are built straight from engine elements:
// - grid: a square grid of unit cells, each side its own line;
// - squares: disjoint unit squares in rows, nothing inside anything;
// - frame: one frame around disjoint unit squares, all islands of it;
// - nested: squares about one centre, each inside the next, every one an
//   island of all that hold it (the deepest nesting a drawing can have);
// - star: n rays from one point to the sides of a square about it, n thin
//   sectors whose boxes all hold the centre and many of the others' label
//   points, while their rings hold none;
// - doubled: a rectangle whose bottom side is split into short lines, each
//   drawn twice.  Every face walk runs along the long top side, is caught
//   at the next doubled piece and is discarded, so the walks repeat their
//   lead-in once per piece.
// The merge selects every cell of the grid and merges them into one region.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/EngineBenchSetUp.h"
#include "core/Globals.h"
#include "core/Warnings.h"
#include "engine/elements/CKrvElement.h"
#include "engine/elements/FuzzValues.h"
#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "engine/loops/LoopMerge.h"
#include "engine/loops/RegionTracing.h"
#include "host/geometry/AcGePoint2d.h"
#include "host/geometry/AcGeLineSeg2d.h"

namespace {

void AddSquare(ElementList& list, double x, double y, double side)
{
    AddLine(list, x, y, x + side, y);
    AddLine(list, x + side, y, x + side, y + side);
    AddLine(list, x + side, y + side, x, y + side);
    AddLine(list, x, y + side, x, y);
}

int Side(long cells)
{
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
}

ElementList Grid(long cells)
{
    const int k = Side(cells);
    ElementList list;
    for (int i = 0; i <= k; ++i) {
        for (int j = 0; j < k; ++j) {
            AddLine(list, j, i, j + 1, i);
            AddLine(list, i, j, i, j + 1);
        }
    }
    return list;
}

ElementList Squares(long count)
{
    const int k = Side(count);
    ElementList list;
    for (long s = 0; s < count; ++s)
        AddSquare(list, 2.0 * static_cast<double>(s % k), 2.0 * static_cast<double>(s / k), 1.0);
    return list;
}

ElementList Frame(long count)
{
    const int k = Side(count);
    ElementList list = Squares(count);
    AddLine(list, -1, -1, 2 * k, -1);
    AddLine(list, 2 * k, -1, 2 * k, 2 * k);
    AddLine(list, 2 * k, 2 * k, -1, 2 * k);
    AddLine(list, -1, 2 * k, -1, -1);
    return list;
}

ElementList Nested(long count)
{
    ElementList list;
    for (long k = 1; k <= count; ++k) {
        const double half = static_cast<double>(k);
        AddSquare(list, -half, -half, 2.0 * half);
    }
    return list;
}

ElementList Star(long rays)
{
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kReach = 20.0;
    // Where the ray at angle a meets the square's side.
    const auto side = [](double a) {
        const double scale = kReach / std::fmax(std::fabs(std::cos(a)), std::fabs(std::sin(a)));
        return AcGePoint2d(scale * std::cos(a), scale * std::sin(a));
    };
    ElementList list;
    std::vector<AcGePoint2d> ends;
    for (long k = 0; k < rays; ++k)
        ends.push_back(side(2 * kPi * static_cast<double>(k) / static_cast<double>(rays) + 0.1));
    for (long k = 0; k < rays; ++k) {
        const AcGePoint2d& from = ends[static_cast<std::size_t>(k)];
        AddLine(list, 0, 0, from.x, from.y);
        // The side from this ray's end to the next one's, by the corners
        // between them.
        AcGePoint2d at = from;
        const double a = 2 * kPi * static_cast<double>(k) / static_cast<double>(rays) + 0.1;
        const double b = 2 * kPi * static_cast<double>(k + 1) / static_cast<double>(rays) + 0.1;
        for (double corner = kPi / 4; corner < 4 * kPi; corner += kPi / 2) {
            if (corner > a && corner < b) {
                const AcGePoint2d c = side(corner);
                AddLine(list, at.x, at.y, c.x, c.y);
                at = c;
            }
        }
        const AcGePoint2d& to = ends[static_cast<std::size_t>((k + 1) % rays)];
        AddLine(list, at.x, at.y, to.x, to.y);
    }
    return list;
}

ElementList Doubled(long pieces)
{
    ElementList list;
    const double width = static_cast<double>(pieces);
    AddLine(list, 0, 0, 0, 1);
    AddLine(list, 0, 1, width, 1);
    AddLine(list, width, 1, width, 0);
    for (long i = 0; i < pieces; ++i) {
        const double x = static_cast<double>(i);
        AddLine(list, x, 0, x + 1, 0);
        AddLine(list, x, 0, x + 1, 0);
    }
    return list;
}

using Drawing = ElementList (*)(long);

// One prepared drawing: its elements and their node graph.  The passes take
// copies of the graph, made outside the timed part.
struct CPrepared {
    explicit CPrepared(Drawing make, long n) : m_Elements(make(n)) { BuildNodeGraph(m_Elements, m_Graph); }

    ElementList m_Elements;
    CBoundaryNodeGraph m_Graph;
};

void Count(benchmark::State& state, std::size_t elements)
{
    state.counters["elements"] = static_cast<double>(elements);
}

// One tracing pass on a fresh copy of the graph per iteration; copying and
// freeing are not timed.
void TimePass(benchmark::State& state, Drawing make, int (*pass)(CBoundaryNodeGraph&, LoopList&))
{
    SetBenchTolerances();
    const CPrepared drawing(make, state.range(0));
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CBoundaryNodeGraph copy(drawing.m_Graph);
        LoopList loops;
        state.ResumeTiming();
        pass(copy, loops);
        found = loops.size();
        state.PauseTiming();
        loops.clear();
        state.ResumeTiming();
    }
    Count(state, drawing.m_Elements.size());
    state.counters["loops"] = static_cast<double>(found);
}

void OutlinePass(benchmark::State& state, Drawing make)
{
    TimePass(state, make, TraceOutlinePass);
}

void RegionPass(benchmark::State& state, Drawing make)
{
    TimePass(state, make, TraceRegionPass);
}

// The outermost of the regions and outlines together, the previews.
void OuterSelection(benchmark::State& state, Drawing make)
{
    SetBenchTolerances();
    const CPrepared drawing(make, state.range(0));
    LoopList regions;
    LoopList outlines;
    {
        CBoundaryNodeGraph copy(drawing.m_Graph);
        TraceOutlinePass(copy, outlines);
        copy = drawing.m_Graph;
        TraceRegionPass(copy, regions);
    }
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoopList previews;
        for (const CKrvClosedLoop& loop : outlines)
            previews.emplace_back(loop);
        state.ResumeTiming();
        SelectOuterOutlines(regions, previews);
        found = previews.size();
        state.PauseTiming();
        previews.clear();
        state.ResumeTiming();
    }
    Count(state, drawing.m_Elements.size());
    state.counters["loops"] = static_cast<double>(found);
}

// Small loops, islands and island boundaries of the traced regions.
void Finish(benchmark::State& state, Drawing make)
{
    SetBenchTolerances();
    const CPrepared drawing(make, state.range(0));
    LoopList traced;
    {
        CBoundaryNodeGraph copy(drawing.m_Graph);
        TraceRegionPass(copy, traced);
    }
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoopList regions;
        for (const CKrvClosedLoop& loop : traced)
            regions.emplace_back(loop);
        state.ResumeTiming();
        FinishRegions(regions, true);
        found = regions.size();
        state.PauseTiming();
        regions.clear();
        state.ResumeTiming();
    }
    Count(state, drawing.m_Elements.size());
    state.counters["loops"] = static_cast<double>(found);
}

// The merge of every cell of the grid into one region: the selected regions
// grouped by their shared elements, the union's boundary traced again and
// its regions finished.
void Merge(benchmark::State& state, Drawing make)
{
    SetBenchTolerances();
    const CPrepared drawing(make, state.range(0));
    LoopList regions;
    {
        CBoundaryNodeGraph copy(drawing.m_Graph);
        TraceRegionPass(copy, regions);
        FinishRegions(regions, true);
    }
    LoopSelection all;
    for (LoopRef region = regions.begin(); region != regions.end(); ++region)
        all.push_back(region);
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoopSelection selection(all);
        ElementList store;
        LoopList merged;
        state.ResumeTiming();
        MergeLoopGroups(selection, store, merged, true);
        found = merged.size();
        state.PauseTiming();
        merged.clear();
        store.clear();
        state.ResumeTiming();
    }
    Count(state, drawing.m_Elements.size());
    state.counters["selected"] = static_cast<double>(all.size());
    state.counters["loops"] = static_cast<double>(found);
}

// The console table, then per benchmark the time at 10 n over the time at n.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const std::string& args = run.run_name.args;
            m_Times[run.run_name.function_name].emplace_back(std::stol(args), run.GetAdjustedRealTime());
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %10s %10s %8s %8s\n", "growth from n to 10 n", "n", "time x", "n log n", "n^2");
        for (const auto& entry : m_Times) {
            const auto& times = entry.second;
            for (std::size_t i = 0; i + 1 < times.size(); ++i) {
                const double n = static_cast<double>(times[i].first);
                const double m = static_cast<double>(times[i + 1].first);
                const double nLogN = m * std::log(m) / (n * std::log(n));
                const double ratio = times[i].second > 0.0 ? times[i + 1].second / times[i].second : 0.0;
                std::printf("%-28s %10ld %10.1f %8.1f %8.0f\n", entry.first.c_str(), times[i].first, ratio, nLogN,
                            (m / n) * (m / n));
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::vector<std::pair<long, double>>> m_Times;
};

}  // namespace

BENCHMARK_CAPTURE(OutlinePass, grid, Grid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OutlinePass, squares, Squares)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OutlinePass, frame, Frame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OutlinePass, doubled, Doubled)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RegionPass, grid, Grid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RegionPass, squares, Squares)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RegionPass, frame, Frame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RegionPass, doubled, Doubled)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OuterSelection, grid, Grid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OuterSelection, squares, Squares)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OuterSelection, frame, Frame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finish, grid, Grid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finish, squares, Squares)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finish, frame, Frame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finish, nested, Nested)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finish, star, Star)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Merge, grid, Grid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
