// Throughput of the element preparation on a generated floor plan: rooms in
// a square grid, each wall a line of its own, a door swing (a quarter arc)
// in every room and a round column in every fifth.  Reported in elements
// per second for the conversion from host curves, the split at
// intersections and the whole clean-up S-1 to S-7.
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

struct FloorPlan {
    std::vector<std::unique_ptr<AcDbEntity>> owned;
    std::vector<const AcDbEntity*> curves;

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
        const CSettingsData settings;
        const CToleranceSetup setup(curves, settings);
        benchmark::DoNotOptimize(setup.Status());
    }

    void Add(AcDbEntity* entity)
    {
        owned.emplace_back(entity);
        curves.push_back(entity);
    }

    ElementList Elements() const
    {
        ElementList list;
        for (const AcDbEntity* entity : curves)
            list.push_back(CKrvElement::FromEntity(entity));
        return list;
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
template <class Step>
void TimeStep(benchmark::State& state, Step step)
{
    SetWarningPresenter([](const std::wstring&, const std::wstring&) {});
    const FloorPlan plan(state.range(0));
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

void Cleanup(benchmark::State& state)
{
    TimeStep(state, [](ElementList& list) { SimplifyElementList(list); });
}

}  // namespace

BENCHMARK(Conversion)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Split)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Cleanup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
