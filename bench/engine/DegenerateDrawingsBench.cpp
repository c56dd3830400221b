// Growth of the whole boundary run (entity collection, tolerances, elements,
// clean-up, tracing, islands) on drawings whose curves coincide, nest or
// meet in one point, the cases where a pass that compares every curve with
// every other shows.  Each family runs at doubling sizes; google benchmark
// fits the times to n log n and prints the fit's error beside it, so a
// family whose times grow faster stands out in the RMS column.
//
// - identical lines: a unit square whose every side is drawn n / 4 times;
// - identical rings: a circle and an ellipse across it, each drawn n / 2
//   times;
// - overlapping segments: a box whose bottom is n segments, each overlapping
//   the next by half;
// - stacked segments: the same with n segments a quarter of the bottom long
//   each, so that every point of it lies on up to n / 3 of them;
// - stacked arcs: n quarter turns of one circle spread over its upper half,
//   closed by its diameter, each point of the arc on up to n / 2 of them,
//   and the same of an ellipse of ratio 1/2 closed by its major axis;
// - concentric circles: n circles about one centre;
// - nested squares: n closed square polylines about one centre, rings in
//   rings, each an annulus whose hole is the next one in;
// - concentric ellipses: n closed ellipses of ratio 1/2 about one centre.
// The split tries a pair of rings only when their segments come within the
// tolerance and the slack between each curve and its chords, a small part
// of a tolerance for these rings.  The automatic tolerance grows with the
// outermost ring (about its length / 1800), so past about 286 circles 1
// apart neighbouring rings come within one tolerance of each other, and
// each ring of a share of the others that grows with n: those pairs must
// be tried, and they grow as n^2 whatever the passes cost.  The same
// families with a fixed tolerance of 0.1 (AtFixedTolerance) keep the rings
// apart and show the run's own growth; their circles' chords are a
// constant number per ring from 256 circles on, below which the sampling
// step is seven times longer.
// A pair of rings with an ellipse that stay clear of each other is ruled
// out by its chords before the host curves are met (their intersection and
// nearest points are searched for, about 1 ms a pair), so the ellipses' n^2
// costs far less than it did.
// Beyond about 900 squares or 190 ellipses neighbouring rings come within
// one tolerance, which joins them into other regions.
// - circles through a point: n circles of radius 1 to n about (k, 0), all
//   through the origin, where every two touch: all n^2 pairs are within
//   the tolerance there, and the split meets them as one hub, trying each
//   circle with a few of the others.  With the automatic tolerance, which
//   grows with n, the stretch near the origin where neighbouring circles
//   lie within one tolerance grows too, and past about 500 circles the
//   slivers there are cut otherwise (514 regions for 512 circles, 3191 for
//   3200); the same family
//   at a fixed tolerance of 0.1 keeps all n (its sampling step grows with
//   n from about 200 circles on, as the concentric circles' does);
// - half circles through a point: n arcs of radius k about (k, 0), from 90
//   to 270 degrees, all through the origin, and two lines from it through
//   all their ends: 2n circular segments.  The arcs are met as members of
//   the hub on their circles, and every pair where an end of one comes
//   near the other is tried besides.  With the automatic tolerance the
//   arcs' ends at the origin (each is cut there into two) lie within one
//   tolerance of a number of others that grows with n, and past about 500
//   arcs the slivers there are cut otherwise (1034 regions for 512 arcs);
//   at a fixed tolerance of 0.1 every size keeps its 2n.  Below about 400
//   arcs that family's sampling step is seven times longer (the longest
//   arc's length / 1800 is then under 7 tolerances), its chords far fewer,
//   so it starts at 512;
// - star: n lines through one point, from side to side of a square around
//   it: 2n sectors.  Neighbouring lines are pi / n apart, so they stay
//   within one automatic tolerance (the diagonal / 1800, about 0.031) of
//   each other out to 0.031 n / pi from the centre: from about 2048 lines
//   on that is the whole line (the square's half side is 20), and each
//   line comes within the tolerance of a number of others that grows with
//   n (4.5k regions for 2048 lines, not 4096; 29,966 for 16,000).  Those
//   pairs must be tried and grow as n^2, as the concentric circles' do.
//   At a fixed tolerance of 0.002 (AtFixedTolerance) the lines' ends stay
//   apart up to 16,000 lines and every size keeps its 2n sectors;
// - identical bulged polylines: n copies of one closed polyline with arcs;
// - cut parabola: a quadratic spline over its chord, cut into n regions by
//   vertical lines; the default spline mode rebuilds the spline from
//   pieces, and every region measures its part of the spline;
// - scaled inserts: n references to a block of one circle, scaled 3 by 2
//   (each is expanded through the temporary block into an ellipse), apart
//   on a grid.
// - zigzag spline: a cubic through n fit points alternately above and below
//   a line, as a drawing's spline given by fit points alone reads (its
//   knots over [0, 1], so its spans narrow as n grows, and its speed turns
//   on each), closed by three lines into one region.
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbBlockTable.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbSpline.h"
#include "host/database/DbFitSpline.h"
#include "tools/regions/DrawingRegions.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class Drawing {
public:
    Drawing() : m_Database(true) {}

    void Add(AcDbEntity* entity)
    {
        AcDbBlockTableRecord* space = nullptr;
        acdbOpenObject(space, m_Database.modelSpaceId(), AcDb::kForWrite);
        AcDbObjectId id;
        space->appendAcDbEntity(id, entity);
        entity->close();
        space->close();
    }
    void Line(double x1, double y1, double x2, double y2)
    {
        Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
    }
    // A block record of the given entities, by its id.
    AcDbObjectId Block(const wchar_t* name, const std::vector<AcDbEntity*>& entities)
    {
        AcDbBlockTable* table = nullptr;
        m_Database.getBlockTable(table, AcDb::kForWrite);
        auto* record = new AcDbBlockTableRecord;
        record->setName(name);
        AcDbObjectId id;
        table->add(id, record);
        table->close();
        for (AcDbEntity* entity : entities) {
            record->appendAcDbEntity(entity);
            entity->close();
        }
        record->close();
        return id;
    }
    AcDbDatabase& Database() { return m_Database; }

private:
    AcDbDatabase m_Database;
};

using Family = std::function<void(Drawing&, int)>;

void IdenticalLines(Drawing& d, int n)
{
    for (int k = 0; k < n / 4; ++k) {
        d.Line(0, 0, 1, 0);
        d.Line(1, 0, 1, 1);
        d.Line(1, 1, 0, 1);
        d.Line(0, 1, 0, 0);
    }
}

void StackedSegments(Drawing& d, int n)
{
    // The last one ends at the corner.
    const double step = 7.5 / (n - 1);
    for (int k = 0; k < n; ++k)
        d.Line(k * step, 0, k * step + 2.5, 0);
    d.Line(10, 0, 10, 1);
    d.Line(10, 1, 0, 1);
    d.Line(0, 1, 0, 0);
}

void StackedArcs(Drawing& d, int n)
{
    // Quarter turns from 0 .. 90 to 90 .. 180 degrees of one circle.
    for (int k = 0; k < n; ++k) {
        const double start = 0.5 * kPi * k / (n - 1);
        d.Add(new AcDbArc(AcGePoint3d(0, 0, 0), 5, start, start + 0.5 * kPi));
    }
    d.Line(-5, 0, 5, 0);
}

void StackedEllipticalArcs(Drawing& d, int n)
{
    for (int k = 0; k < n; ++k) {
        const double start = 0.5 * kPi * k / (n - 1);
        d.Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(6, 0, 0), 0.5, start,
                              start + 0.5 * kPi));
    }
    d.Line(-6, 0, 6, 0);
}

void IdenticalRings(Drawing& d, int n)
{
    for (int k = 0; k < n / 2; ++k) {
        d.Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3));
        d.Add(new AcDbEllipse(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0.0, 2 * kPi));
    }
}

void OverlappingSegments(Drawing& d, int n)
{
    const double step = 10.0 / n;
    for (int k = 0; k < n; ++k)
        d.Line(k * step, 0, std::fmin((k + 2) * step, 10.0), 0);
    d.Line(10, 0, 10, 1);
    d.Line(10, 1, 0, 1);
    d.Line(0, 1, 0, 0);
}

void ConcentricCircles(Drawing& d, int n)
{
    for (int k = 1; k <= n; ++k)
        d.Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, k));
}

void NestedSquares(Drawing& d, int n)
{
    for (int k = 1; k <= n; ++k) {
        auto* square = new AcDbPolyline;
        square->addVertexAt(0, AcGePoint2d(-k, -k), 0.0);
        square->addVertexAt(1, AcGePoint2d(k, -k), 0.0);
        square->addVertexAt(2, AcGePoint2d(k, k), 0.0);
        square->addVertexAt(3, AcGePoint2d(-k, k), 0.0);
        square->setClosed(true);
        d.Add(square);
    }
}

void ConcentricEllipses(Drawing& d, int n)
{
    for (int k = 1; k <= n; ++k)
        d.Add(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2.0 * k, 0, 0), 0.5, 0.0,
                              2 * kPi));
}

void CirclesThroughAPoint(Drawing& d, int n)
{
    for (int k = 1; k <= n; ++k)
        d.Add(new AcDbCircle(AcGePoint3d(k, 0, 0), AcGeVector3d::kZAxis, k));
}

void HalfCirclesThroughAPoint(Drawing& d, int n)
{
    for (int k = 1; k <= n; ++k)
        d.Add(new AcDbArc(AcGePoint3d(k, 0, 0), k, 0.5 * kPi, 1.5 * kPi));
    d.Line(0, 0, n, n);
    d.Line(0, 0, n, -n);
}

void Star(Drawing& d, int n)
{
    for (int k = 0; k < n; ++k) {
        const double a = kPi * k / n;
        // To the square's side: 20 over the larger of |cos| and |sin|.
        const double reach = 20 / std::fmax(std::fabs(std::cos(a)), std::fabs(std::sin(a)));
        d.Line(-reach * std::cos(a), -reach * std::sin(a), reach * std::cos(a), reach * std::sin(a));
    }
    d.Line(-20, -20, 20, -20);
    d.Line(20, -20, 20, 20);
    d.Line(20, 20, -20, 20);
    d.Line(-20, 20, -20, -20);
}

void IdenticalBulgedPolylines(Drawing& d, int n)
{
    for (int k = 0; k < n; ++k) {
        auto* polyline = new AcDbPolyline;
        polyline->addVertexAt(0, AcGePoint2d(0, 0), 0.4);
        polyline->addVertexAt(1, AcGePoint2d(4, 0), 0.0);
        polyline->addVertexAt(2, AcGePoint2d(4, 3), -0.3);
        polyline->addVertexAt(3, AcGePoint2d(0, 3), 0.0);
        polyline->setClosed(true);
        d.Add(polyline);
    }
}

void CutParabola(Drawing& d, int n)
{
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(50, 80, 0));
    points.append(AcGePoint3d(100, 0, 0));
    AcGeDoubleArray knots;
    for (double knot : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(knot);
    d.Add(new AcDbSpline(2, false, false, false, points, knots, AcGeDoubleArray()));
    d.Line(0, 0, 100, 0);
    for (int k = 1; k < n; ++k)
        d.Line(100.0 * k / n, 0, 100.0 * k / n, 50);
}

void ScaledInserts(Drawing& d, int n)
{
    const AcDbObjectId block = d.Block(L"Ring", {new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1)});
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int k = 0; k < n; ++k) {
        auto* reference = new AcDbBlockReference(AcGePoint3d(10.0 * (k % side), 10.0 * (k / side), 0), block);
        reference->setScaleFactors(AcGeScale3d(3, 2, 1));
        d.Add(reference);
    }
}

void ZigzagSpline(Drawing& d, int n)
{
    std::vector<AcGePoint3d> fit;
    for (int k = 0; k < n; ++k)
        fit.emplace_back(0.7 * k, k % 2 == 0 ? -0.8 : 0.8, 0.0);
    DbFitSpline curve;
    auto spline = std::make_unique<AcDbSpline>();
    if (!DbFitSpline::interpolate(fit, AcGeVector3d(), AcGeVector3d(), curve) || curve.setOn(*spline) != Acad::eOk)
        throw std::logic_error("the zigzag's fit points make no spline");
    d.Add(spline.release());
    const double end = 0.7 * (n - 1);
    const double last = (n - 1) % 2 == 0 ? -0.8 : 0.8;
    d.Line(end, last, end, -5);
    d.Line(end, -5, 0, -5);
    d.Line(0, -5, 0, -0.8);
}

// tolerance above 0: a custom tolerance of that value, else the automatic
// one.
void Run(benchmark::State& state, const Family& family, double tolerance = 0.0)
{
    const int n = static_cast<int>(state.range(0));
    std::size_t regions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<Drawing>();
        family(*drawing, n);
        state.ResumeTiming();
        const DrawingRegions result = FindDrawingRegions(drawing->Database(), true, tolerance);
        regions = result.regions.size();
        state.PauseTiming();
        acdbSetWorkingDatabase(nullptr);
        drawing.reset();
        state.ResumeTiming();
    }
    state.counters["regions"] = static_cast<double>(regions);
    state.SetComplexityN(n);
}

}  // namespace

#define ZONIMAX_FAMILY(name, from, to)                                                                  \
    BENCHMARK_CAPTURE(Run, name, name)->RangeMultiplier(2)->Range(from, to)->Complexity(benchmark::oNLogN) \
        ->Unit(benchmark::kMillisecond)

// The family with a custom tolerance: the rings stay farther apart than it
// however many there are, so the split meets no pair of them.
#define ZONIMAX_FIXED_TOLERANCE(name, tolerance, from, to)                                          \
    BENCHMARK_CAPTURE(Run, name##AtFixedTolerance, name, tolerance)                                 \
        ->RangeMultiplier(2)                                                                          \
        ->Range(from, to)                                                                             \
        ->Complexity(benchmark::oNLogN)                                                               \
        ->Unit(benchmark::kMillisecond)

ZONIMAX_FAMILY(IdenticalLines, 250, 2000);
ZONIMAX_FAMILY(IdenticalRings, 50, 800);
ZONIMAX_FAMILY(OverlappingSegments, 125, 1000);
ZONIMAX_FAMILY(StackedSegments, 125, 4000);
ZONIMAX_FAMILY(StackedArcs, 125, 4000);
ZONIMAX_FAMILY(StackedEllipticalArcs, 125, 4000);
ZONIMAX_FAMILY(ConcentricCircles, 100, 1600);
ZONIMAX_FIXED_TOLERANCE(ConcentricCircles, 0.1, 256, 2048);
ZONIMAX_FAMILY(NestedSquares, 100, 800);
ZONIMAX_FIXED_TOLERANCE(NestedSquares, 0.1, 100, 3200);
ZONIMAX_FAMILY(ConcentricEllipses, 25, 128);
ZONIMAX_FAMILY(CirclesThroughAPoint, 100, 3200);
ZONIMAX_FIXED_TOLERANCE(CirclesThroughAPoint, 0.1, 256, 2048);
ZONIMAX_FAMILY(HalfCirclesThroughAPoint, 100, 3200);
ZONIMAX_FIXED_TOLERANCE(HalfCirclesThroughAPoint, 0.1, 512, 4096);
ZONIMAX_FAMILY(Star, 125, 16000);
ZONIMAX_FIXED_TOLERANCE(Star, 0.002, 1024, 16000);
ZONIMAX_FAMILY(IdenticalBulgedPolylines, 10, 80);
ZONIMAX_FAMILY(CutParabola, 25, 200);
ZONIMAX_FAMILY(ScaledInserts, 1000, 8000);
ZONIMAX_FAMILY(ZigzagSpline, 25, 400);

BENCHMARK_MAIN();
