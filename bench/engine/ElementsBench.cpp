// Throughput of the element preparation on a generated floor plan: rooms in
// a square grid, each wall a line of its own, a door swing (a quarter arc)
// in every room and a round column in every fifth.  Reported in elements
// per second for the conversion from host curves, the split at
// intersections and the whole clean-up S-1 to S-7.  Beside it the split of
// a star, n lines through one point from side to side of a square of side
// 40: every pair of its lines crosses at the one point, which should not
// cost n^2.  Past about 1000 lines the ends of neighbouring lines come
// within twice the tolerance (the diagonal over 1800) of each other's
// lines, and those pairs are tried in full: about n / 600 of them per line
// (28 at 16000 lines), which is the growth left above n log n.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/CSettingsData.h"
#include "core/Warnings.h"
#include "engine/elements/CKrvElement.h"
#include "engine/elements/CToleranceSetup.h"
#include "engine/elements/ElementCleanup.h"
#include "engine/elements/ElementSplit.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbLine.h"

namespace {

constexpr double kRoom = 5.0;
constexpr double kPi = 3.14159265358979323846;

// The host curves of a drawing, with the tolerances set from them.
struct Curves {
    std::vector<std::unique_ptr<AcDbEntity>> owned;
    std::vector<const AcDbEntity*> curves;

    void Add(AcDbEntity* entity)
    {
        owned.emplace_back(entity);
        curves.push_back(entity);
    }

    void SetTolerances() const
    {
        const CSettingsData settings;
        const CToleranceSetup setup(curves, settings);
        benchmark::DoNotOptimize(setup.Status());
    }

    ElementList Elements() const
    {
        ElementList list;
        for (const AcDbEntity* entity : curves)
            list.push_back(CKrvElement::FromEntity(entity));
        return list;
    }
};

struct FloorPlan : Curves {
    explicit FloorPlan(long wanted)
    {
        const int rooms = static_cast<int>(std::ceil(std::sqrt(wanted / 3.2)));
        for (int i = 0; i <= rooms; ++i) {
            for (int j = 0; j < rooms; ++j) {
                Add(new AcDbLine(AcGePoint3d(j * kRoom, i * kRoom, 0), AcGePoint3d((j + 1) * kRoom, i * kRoom, 0)));
                Add(new AcDbLine(AcGePoint3d(i * kRoom, j * kRoom, 0), AcGePoint3d(i * kRoom, (j + 1) * kRoom, 0)));
            }
        }
        for (int i = 0; i < rooms; ++i) {
            for (int j = 0; j < rooms; ++j) {
                const AcGePoint3d corner(j * kRoom, i * kRoom, 0);
                Add(new AcDbArc(corner, 1.0, 0.0, kPi / 2));
                if ((i * rooms + j) % 5 == 0)
                    Add(new AcDbCircle(AcGePoint3d(corner.x + 2.5, corner.y + 2.5, 0), AcGeVector3d::kZAxis, 0.4));
            }
        }
        SetTolerances();
    }
};

struct Star : Curves {
    explicit Star(long lines)
    {
        for (long k = 0; k < lines; ++k) {
            const double a = kPi * static_cast<double>(k) / static_cast<double>(lines);
            const double reach = 20 / std::fmax(std::fabs(std::cos(a)), std::fabs(std::sin(a)));
            Add(new AcDbLine(AcGePoint3d(-reach * std::cos(a), -reach * std::sin(a), 0),
                             AcGePoint3d(reach * std::cos(a), reach * std::sin(a), 0)));
        }
        const double corners[][2] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}};
        for (int side = 0; side < 4; ++side)
            Add(new AcDbLine(AcGePoint3d(corners[side][0], corners[side][1], 0),
                             AcGePoint3d(corners[side + 1][0], corners[side + 1][1], 0)));
        SetTolerances();
    }
};

void Rate(benchmark::State& state, std::size_t elements)
{
    state.counters["elements/s"] =
        benchmark::Counter(static_cast<double>(elements) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["elements"] = static_cast<double>(elements);
}

void Conversion(benchmark::State& state)
{
    SetWarningPresenter([](const std::wstring&, const std::wstring&) {});
    const FloorPlan plan(state.range(0));
    for (auto _ : state) {
        ElementList list = plan.Elements();
        benchmark::DoNotOptimize(list.size());
    }
    Rate(state, plan.curves.size());
}

// Times one step on fresh elements of the plan; making and freeing the
// elements stays out of the time.
template <class Drawing = FloorPlan, class Step>
void TimeStep(benchmark::State& state, Step step)
{
    SetWarningPresenter([](const std::wstring&, const std::wstring&) {});
    const Drawing plan(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ElementList list = plan.Elements();
        state.ResumeTiming();
        step(list);
        benchmark::DoNotOptimize(list.size());
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
    Rate(state, plan.curves.size());
}

void Split(benchmark::State& state)
{
    TimeStep(state, [](ElementList& list) { SplitAtIntersections(list); });
}

void StarSplit(benchmark::State& state)
{
    TimeStep<Star>(state, [](ElementList& list) { SplitAtIntersections(list); });
    state.SetComplexityN(state.range(0));
}

void Cleanup(benchmark::State& state)
{
    TimeStep(state, [](ElementList& list) { SimplifyElementList(list); });
}

}  // namespace

BENCHMARK(Conversion)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Split)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(StarSplit)->RangeMultiplier(2)->Range(1000, 16000)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Cleanup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
