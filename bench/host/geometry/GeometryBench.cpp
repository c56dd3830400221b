// Throughput of the geometry library's hot operations, in operations per
// second: evaluation, closest point, and intersection of every pair of
// curve kinds.
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeCurveCurveInt2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeLineSeg2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
// The values double as benchmark arguments and as indices into kNames, so both must keep the same
// order.
enum Kind
{
    kLine,
    kArc,
    kEllipse,
    kSpline
};

// The shift moves the kinds differently: the arc and the spline go along x, the ellipse along y,
// and the line has its start moved in x and its end in y, which also turns it.
std::unique_ptr<AcGeCurve2d> makeCurve(int kind, double shift)
{
    switch (kind)
    {
    case kLine:
        return std::unique_ptr<AcGeCurve2d>(new AcGeLineSeg2d(AcGePoint2d(-3 + shift, -2), AcGePoint2d(3, 2 + shift)));
    case kArc:
        // The angles run from 5.5 to 9.0, past 2 pi (about 6.28), so the arc of 3.5 radians
        // crosses angle zero.
        return std::unique_ptr<AcGeCurve2d>(new AcGeCircArc2d(AcGePoint2d(shift, 0), 2.0, 5.5, 7.0 + 2.0));
    case kEllipse:
        return std::unique_ptr<AcGeCurve2d>(new AcGeEllipArc2d(AcGePoint2d(0, shift), AcGeVector2d(1, 1),
                                                               AcGeVector2d(1, -1), 2.5, 1.0));
    default:
    {
        AcGePoint2dArray points;
        const double xy[6][2] = {{-3, 0}, {-2, 2}, {0, 2}, {1, -2}, {2, -2}, {3, 1}};
        for (const auto& p : xy)
            points.append(AcGePoint2d(p[0] + shift, p[1]));
        // Alternating weights of 1.0 and 0.7 make the spline truly rational.
        AcGeDoubleArray weights;
        for (int i = 0; i < 6; ++i)
            weights.append(i % 2 ? 0.7 : 1.0);
        // Six control points of degree 3 need 6 + 3 + 1 = 10 knots; the fourfold end knots make
        // the curve start and end on its outer control points.
        const double k[10] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
        return std::unique_ptr<AcGeCurve2d>(new AcGeNurbCurve2d(3, AcGeKnotVector(10, k), points, weights));
    }
    }
}

const char* const kNames[] = {"Line", "Arc", "Ellipse", "Spline"};

// Must be called after the timing loop, when the iteration count is complete; kIsRate then divides
// it by the elapsed time.
void rate(benchmark::State& state)
{
    state.counters["ops/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void evaluation(benchmark::State& state)
{
    const std::unique_ptr<AcGeCurve2d> c = makeCurve(static_cast<int>(state.range(0)), 0.0);
    AcGeInterval range;
    c->getInterval(range);
    double t = range.lowerBound();
    const double step = range.length() / 1000;
    AcGeVector2dArray d;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(c->evalPoint(t, 1, d));
        // Starts over before the parameter would leave the curve's interval, after about a
        // thousand steps.
        t = t + step > range.upperBound() ? range.lowerBound() : t + step;
    }
    rate(state);
    state.SetLabel(kNames[state.range(0)]);
}

void closestPoint(benchmark::State& state)
{
    const std::unique_ptr<AcGeCurve2d> c = makeCurve(static_cast<int>(state.range(0)), 0.0);
    int k = 0;
    for (auto _ : state)
    {
        // Different frequencies in x and y scatter the points over the square from -4 to 4, both
        // near the curve and away from it. The sine and cosine are part of the measured time.
        const AcGePoint2d p(4 * std::cos(0.37 * k), 4 * std::sin(0.53 * k));
        benchmark::DoNotOptimize(c->closestPointTo(p));
        ++k;
    }
    rate(state);
    state.SetLabel(kNames[state.range(0)]);
}

void intersection(benchmark::State& state)
{
    const std::unique_ptr<AcGeCurve2d> a = makeCurve(static_cast<int>(state.range(0)), 0.0);
    // The shift of 0.6 keeps two curves of the same kind from coinciding, which would be an
    // overlap rather than a crossing.
    const std::unique_ptr<AcGeCurve2d> b = makeCurve(static_cast<int>(state.range(1)), 0.6);
    for (auto _ : state)
    {
        // Built anew on each pass, and asked for its count, so that the work is timed whether it
        // is done on construction or on demand.
        const AcGeCurveCurveInt2d meet(*a, *b);
        benchmark::DoNotOptimize(meet.numIntPoints());
    }
    rate(state);
    state.SetLabel(std::string(kNames[state.range(0)]) + " x " + kNames[state.range(1)]);
}

void closestPair(benchmark::State& state)
{
    const std::unique_ptr<AcGeCurve2d> a = makeCurve(static_cast<int>(state.range(0)), 0.0);
    // A shift of 9 puts the second curve clear of the first, so the search has a real gap to
    // measure instead of a crossing.
    const std::unique_ptr<AcGeCurve2d> b = makeCurve(static_cast<int>(state.range(1)), 9.0);
    AcGePoint2d other;
    for (auto _ : state)
        benchmark::DoNotOptimize(a->closestPointTo(*b, other));
    rate(state);
    state.SetLabel(std::string(kNames[state.range(0)]) + " x " + kNames[state.range(1)]);
}

// Starting j at i takes each unordered pair once, same-kind pairs included: 4 + 3 + 2 + 1 = 10
// cases.
void pairs(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = i; j < 4; ++j)
            b->Args({i, j});
}
}

BENCHMARK(evaluation)->DenseRange(0, 3);
BENCHMARK(closestPoint)->DenseRange(0, 3);
BENCHMARK(intersection)->Apply(pairs);
BENCHMARK(closestPair)->Apply(pairs);

BENCHMARK_MAIN();
