// The boundary run on whole drawings, as the regions program runs it: the
// project's own drawings moved far from the origin and turned by an odd
// angle give the same regions, as a site plan does wherever it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <boost/format.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/tools/roots.hpp>

#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbEntity.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbSpline.h"
#include "host/database/DxfReader.h"
#include "host/database/ModelSpace.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "tools/regions/DrawingRegions.h"

namespace {

struct Figures {
    std::vector<double> areas;
    std::vector<double> perimeters;
};

Figures Sorted(const DrawingRegions& result)
{
    Figures figures;
    for (const RegionMeasures& region : result.regions) {
        figures.areas.push_back(region.netArea);
        figures.perimeters.push_back(region.outerPerimeter);
    }
    std::sort(figures.areas.begin(), figures.areas.end());
    std::sort(figures.perimeters.begin(), figures.perimeters.end());
    return figures;
}

void MoveDrawing(AcDbDatabase& database, const AcGeMatrix3d& move)
{
    std::vector<AcDbObjectId> ids;
    host::ForEachModelSpaceEntity(&database, [&ids](const AcDbEntity& entity) { ids.push_back(entity.objectId()); });
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(entity->transformBy(move), Acad::eOk);
        entity->close();
    }
}

void AddToModelSpace(AcDbDatabase& database, AcDbEntity* entity)
{
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    space->close();
}

// The longest outer perimeter: the drawing's size, as far as its regions go.
double SizeOf(const Figures& figures)
{
    return figures.perimeters.empty() ? 0.0 : figures.perimeters.back();
}

}  // namespace

TEST(DrawingRegions, MovedFarAndTurnedADrawingKeepsItsRegions)
{
    const std::string root = ZONIMAX_SOURCE_DIR;
    const std::vector<std::string> drawings = {
        "examples/floorplan.dxf",
        "tests/picking/scripts/square-island.dxf",
        "tests/picking/drawings/two-cells.dxf",
        "tests/host/database/fuzz/corpus/blocks.dxf",
        "tests/host/program/scripts/square.dxf",
        // A spline over its chord, an ellipse, a half disc and a circle
        // with its diameters in a block scaled unequally.
        "tests/regions/drawings/curved-regions.dxf",
    };
    const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(1e6, -1e6, 0.0)) *
                              AcGeMatrix3d::rotation(0.7330382858376184, AcGeVector3d::kZAxis);
    for (const std::string& name : drawings) {
        const std::string path = root + "/" + name;
        const std::wstring wide(path.begin(), path.end());
        AcDbDatabase home(true);
        ASSERT_TRUE(ReadDrawingFile(wide, home).read) << name;
        const Figures expected = Sorted(FindDrawingRegions(home, true));
        acdbSetWorkingDatabase(nullptr);
        ASSERT_FALSE(expected.areas.empty()) << name;

        AcDbDatabase far(true);
        ASSERT_TRUE(ReadDrawingFile(wide, far).read) << name;
        MoveDrawing(far, move);
        const Figures obtained = Sorted(FindDrawingRegions(far, true));
        acdbSetWorkingDatabase(nullptr);

        const double size = SizeOf(expected);
        ASSERT_EQ(obtained.areas.size(), expected.areas.size()) << name;
        for (std::size_t i = 0; i < expected.areas.size(); ++i) {
            EXPECT_NEAR(obtained.areas[i], expected.areas[i], 1e-9 * size * size) << name << ", region " << i;
            EXPECT_NEAR(obtained.perimeters[i], expected.perimeters[i], 1e-9 * size) << name << ", region " << i;
        }
    }
}

// A run that finds nothing says so: a drawing of a hatch alone gives the run
// no curve, and the only region of a flat ellipse lies below the smallest
// area a region keeps.
TEST(DrawingRegions, ARunThatFindsNothingSaysSo)
{
    const std::string root = ZONIMAX_SOURCE_DIR;
    for (const char* name : {"hatch-only.dxf", "flat-ellipse.dxf"}) {
        const std::string path = root + "/tests/regions/drawings/" + name;
        AcDbDatabase database(true);
        ASSERT_TRUE(ReadDrawingFile(std::wstring(path.begin(), path.end()), database).read) << name;
        const DrawingRegions result = FindDrawingRegions(database, true);
        acdbSetWorkingDatabase(nullptr);
        EXPECT_TRUE(result.regions.empty()) << name;
        ASSERT_EQ(result.warnings.size(), 1u) << name;
        EXPECT_EQ(result.warnings[0], L"Closed area was not found!") << name;
    }
}

// Regions bounded by an ellipse, an arc and the quarter ellipses of a circle
// in a block scaled 3 by 2 measure their closed forms, the quarters equal as
// their symmetry says; so does the parabola, which the default spline mode
// rebuilds from arcs and lines within the tolerance: the pieces are traced,
// the spline is measured.
TEST(DrawingRegions, CurvedRegionsMeasureTheirClosedForms)
{
    const double pi = 3.14159265358979323846;
    const std::string path = std::string(ZONIMAX_SOURCE_DIR) + "/tests/regions/drawings/curved-regions.dxf";
    AcDbDatabase database(true);
    ASSERT_TRUE(ReadDrawingFile(std::wstring(path.begin(), path.end()), database).read);
    const Figures obtained = Sorted(FindDrawingRegions(database, true));
    acdbSetWorkingDatabase(nullptr);
    const std::vector<double> expected = {pi * 6 / 4, pi * 6 / 4, pi * 6 / 4, pi * 6 / 4, pi * 9 / 2, 80.0 / 3.0,
                                          pi * 10};
    ASSERT_EQ(obtained.areas.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double tolerance = 1e-9 * expected[i];
        EXPECT_NEAR(obtained.areas[i], expected[i], tolerance) << "region " << i;
    }
    // Perimeters: a quarter is a quarter of the ellipse's and two semi-axes.
    EXPECT_NEAR(obtained.perimeters[0], obtained.perimeters[3], 1e-9 * obtained.perimeters[3]);
    EXPECT_NEAR(obtained.perimeters[4], 3 * pi + 6, 1e-9 * (3 * pi + 6));
    // The parabola (10 t, 16 t (1 - t)) over its chord of 10.
    const double parabola = 10.0 + (16.0 * std::sqrt(356.0) + 100.0 * std::asinh(1.6)) / 32.0;
    EXPECT_NEAR(obtained.perimeters[6], parabola, 1e-9 * parabola);
}

namespace {

// A closed spline through n fit points alternating between radius 10 and
// 12 about the origin, given by its fit points alone.
std::string WigglyStar(int n)
{
    const double pi = 3.14159265358979323846;
    std::string record = "0\nSPLINE\n70\n0\n71\n3\n";
    for (int k = 0; k <= n; ++k) {
        const double radius = k % 2 == 0 ? 10.0 : 12.0;
        const double angle = 2.0 * pi * (k % n) / n;
        record += (boost::format("11\n%.17g\n21\n%.17g\n31\n0\n") % (radius * std::cos(angle)) %
                   (radius * std::sin(angle)))
                      .str();
    }
    return "0\nSECTION\n2\nENTITIES\n" + record + "0\nENDSEC\n0\nEOF\n";
}

// A closed spline of n + 1 control points alternating between radius 10
// and 12 about the origin, the first repeated at the end, with clamped
// uniform knots: it starts and ends on its first control point.
std::string WigglyControlStar(int n)
{
    const double pi = 3.14159265358979323846;
    std::string record = "0\nSPLINE\n70\n0\n71\n3\n";
    for (int i = 0; i < 4; ++i)
        record += "40\n0\n";
    for (int i = 1; i <= n - 3; ++i)
        record += (boost::format("40\n%d\n") % i).str();
    for (int i = 0; i < 4; ++i)
        record += (boost::format("40\n%d\n") % (n - 2)).str();
    for (int k = 0; k <= n; ++k) {
        const double radius = k % n % 2 == 0 ? 10.0 : 12.0;
        const double angle = 2.0 * pi * (k % n) / n;
        record += (boost::format("10\n%.17g\n20\n%.17g\n30\n0\n") % (radius * std::cos(angle)) %
                   (radius * std::sin(angle)))
                      .str();
    }
    return "0\nSECTION\n2\nENTITIES\n" + record + "0\nENDSEC\n0\nEOF\n";
}

// The area and length of a spline, or of its part between two parameters,
// span by span with a rule far finer than its wiggles: the area's integrand
// is a polynomial on each span of a non-rational spline, which the rule
// integrates exactly.
void DenselyMeasured(const AcDbSpline& spline, double& area, double& length, double lower = -HUGE_VAL,
                     double upper = HUGE_VAL)
{
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    AcGePoint3dArray points;
    AcGeDoubleArray knots;
    AcGeDoubleArray weights;
    double pointTolerance = 0.0;
    double knotTolerance = 0.0;
    ASSERT_EQ(spline.getNurbsData(degree, rational, closed, periodic, points, knots, weights, pointTolerance,
                                  knotTolerance),
              Acad::eOk);
    ASSERT_FALSE(rational);
    const auto sweep = [&spline](double t) {
        AcGePoint3d p;
        AcGeVector3d d;
        spline.getPointAtParam(t, p);
        spline.getFirstDeriv(t, d);
        return p.x * d.y - p.y * d.x;
    };
    const auto speed = [&spline](double t) {
        AcGeVector3d d;
        spline.getFirstDeriv(t, d);
        return d.length();
    };
    using Rule = boost::math::quadrature::gauss<double, 20>;
    const int parts = 16;
    double twice = 0.0;
    length = 0.0;
    for (int i = 0; i + 1 < knots.length(); ++i) {
        const double begin = std::max(knots[i], lower);
        const double end = std::min(knots[i + 1], upper);
        const double step = (end - begin) / parts;
        for (int k = 0; step > 0.0 && k < parts; ++k) {
            const double from = begin + k * step;
            const double to = k + 1 == parts ? end : from + step;
            twice += Rule::integrate(sweep, from, to);
            length += Rule::integrate(speed, from, to);
        }
    }
    area = 0.5 * std::fabs(twice);
}

// Reads a drawing that holds one spline, with that spline's dense area and
// length.
void ReadOneSpline(const std::string& drawing, AcDbDatabase& database, double& area, double& length)
{
    DxfReader reader;
    ASSERT_EQ(reader.readBytes(drawing, database), Acad::eOk);
    int splines = 0;
    host::ForEachModelSpaceEntity(&database, [&](const AcDbEntity& entity) {
        if (const AcDbSpline* spline = AcDbSpline::cast(&entity)) {
            DenselyMeasured(*spline, area, length);
            ++splines;
        }
    });
    ASSERT_EQ(splines, 1);
}

}  // namespace

// Two lines in a V and a circle of radius 0.01875 at its apex, in a drawing
// 30 long: the arc between the lines lies within the tolerance of its chord,
// and the sector, smaller than the tolerance, is traced through the hull of
// its points, yet it measures the sector and the arc, not the triangle and
// the chord.  The rest of the circle takes the rest of its area.
TEST(DrawingRegions, AShortArcMeasuresItsSectorNotItsChord)
{
    const double pi = 3.14159265358979323846;
    const std::string path = std::string(ZONIMAX_SOURCE_DIR) + "/tests/regions/drawings/short-arc-sector.dxf";
    AcDbDatabase database(true);
    ASSERT_TRUE(ReadDrawingFile(std::wstring(path.begin(), path.end()), database).read);
    const DrawingRegions result = FindDrawingRegions(database, true);
    acdbSetWorkingDatabase(nullptr);
    const double r = 0.01875;
    const double angle = std::atan2(16.0, 30.0);
    ASSERT_FALSE(result.regions.empty());
    const auto sector = std::min_element(result.regions.begin(), result.regions.end(),
                                         [](const RegionMeasures& a, const RegionMeasures& b) {
                                             return a.netArea < b.netArea;
                                         });
    EXPECT_NEAR(sector->netArea, 0.5 * r * r * angle, 1e-9 * 0.5 * r * r * angle);
    EXPECT_NEAR(sector->outerPerimeter, r * (2.0 + angle), 1e-9 * r * (2.0 + angle));
    double total = 0.0;
    for (const RegionMeasures& region : result.regions)
        total += region.netArea;
    EXPECT_NEAR(total, pi * r * r, 1e-9 * pi * r * r);
}

// A closed spline that wiggles between radius 10 and 12 more finely than the
// tolerance divides it: each of the lines and arcs it is rebuilt from cuts
// across several of its teeth, and their ring is less than half as long as the
// curve, yet the region measures the curve itself, area and perimeter.
TEST(DrawingRegions, AWigglySplineMeasuresItsCurveNotItsSamples)
{
    AcDbDatabase database(true);
    double area = 0.0;
    double length = 0.0;
    ASSERT_NO_FATAL_FAILURE(ReadOneSpline(WigglyStar(300), database, area, length));
    const DrawingRegions result = FindDrawingRegions(database, true);
    acdbSetWorkingDatabase(nullptr);
    ASSERT_EQ(result.regions.size(), 1u);
    EXPECT_NEAR(result.regions[0].netArea, area, 1e-9 * area);
    EXPECT_NEAR(result.regions[0].outerPerimeter, length, 1e-9 * length);
}

namespace {

// A drawing of one spline gives one region, with the spline's own dense
// area and length, where it was drawn and moved far from the origin, also
// turned first.  The dense measure is the one taken where it was drawn: far
// from the origin the rule's own sums lose digits.
void ExpectOneRegionOfItsCurve(const std::string& name, const std::string& drawing)
{
    SCOPED_TRACE(name);
    double area = 0.0;
    double length = 0.0;
    {
        AcDbDatabase database(true);
        ASSERT_NO_FATAL_FAILURE(ReadOneSpline(drawing, database, area, length));
        acdbSetWorkingDatabase(nullptr);
    }
    const std::pair<const char*, AcGeMatrix3d> placements[] = {
        {"where drawn", AcGeMatrix3d()},
        {"moved far", AcGeMatrix3d::translation(AcGeVector3d(1e6, -1e6, 0.0))},
        {"moved farther", AcGeMatrix3d::translation(AcGeVector3d(1e7, 0.0, 0.0))},
        {"turned and moved far", AcGeMatrix3d::translation(AcGeVector3d(1e6, -1e6, 0.0)) *
                                     AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis)},
    };
    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.first);
        AcDbDatabase database(true);
        DxfReader reader;
        ASSERT_EQ(reader.readBytes(drawing, database), Acad::eOk);
        ASSERT_NO_FATAL_FAILURE(MoveDrawing(database, placement.second));
        const DrawingRegions result = FindDrawingRegions(database, true);
        acdbSetWorkingDatabase(nullptr);
        ASSERT_EQ(result.regions.size(), 1u);
        EXPECT_NEAR(result.regions[0].netArea, area, 1e-9 * area);
        EXPECT_NEAR(result.regions[0].outerPerimeter, length, 1e-9 * length);
    }
}

}  // namespace

// Closed splines that wiggle between radius 10 and 12, through fit points
// or about control points, a little or far more finely than the tolerance
// divides them (300 fit points, above, are divided more coarsely still).
// Their pieces are cut where they cross each other and where they turn
// back, and tiny pieces collapse into points whose hull edges stand in for
// them: one region, no sliver beside it, with the curve's own area and
// length.
TEST(DrawingRegions, WigglySplinesMeasureTheirCurves)
{
    const struct {
        const char* name;
        std::string drawing;
    } cases[] = {
        {"20 fit points", WigglyStar(20)},
        {"100 fit points", WigglyStar(100)},
        {"200 fit points", WigglyStar(200)},
        {"80 control points", WigglyControlStar(80)},
        {"100 control points", WigglyControlStar(100)},
        {"400 control points", WigglyControlStar(400)},
    };
    for (const auto& c : cases)
        ExpectOneRegionOfItsCurve(c.name, c.drawing);
}

namespace {

// A star of the given count of fit points or of control points; each runs
// as a test of its own, as the larger stars take a while.
struct WigglyStarCase {
    bool m_FitPoints;
    int m_Count;
};

std::string NameOf(const WigglyStarCase& star)
{
    return (boost::format("%d %s points") % star.m_Count % (star.m_FitPoints ? "fit" : "control")).str();
}

// The test's listed name shows the star, not the bytes of the case.
void PrintTo(const WigglyStarCase& star, std::ostream* out)
{
    *out << NameOf(star);
}

}  // namespace

class WigglySplinesWhosePiecesCross : public ::testing::TestWithParam<WigglyStarCase> {};

// Wiggly splines whose pieces, cutting across the wiggles, cross each other
// near the curve's turns.  The slivers between crossing pieces are no
// regions: the curve runs along them and back, enclosing nothing (190, 220,
// 240 fit points; 250, 350 control points).  A crossing far from the curve
// is a node at which the pieces' ends lie off the curve, and the ways
// between their parameters pass further nodes, also through the seam (120,
// 600 control points); two tiny pieces beside each other collapse into
// points joined by hull edges (340, 730 control points).  Where the curve
// turns within the tolerance of its chord, the piece out along the chord
// and the piece back repeat each other and one goes, and the pieces beside
// them are one passage of the curve through the node, though the curve
// lies within the tolerance of the node at both their ends and leaves it
// in between (160 fit points; 140 control points, at the seam).  A tiny
// piece cut off at a crossing beyond its own part of the curve stands for
// none of it: the hull of the points it collapses to joins tiny pieces that
// meet on the curve only through a third (170 control points), or its
// outline is cut where another piece crosses it (210 fit points).  A lone
// spline's division once ended on a piece one tolerance long, which
// collapsed into points at the seam of a closed one, where the hull edges
// between them stood for no curve (430, 480 fit points).  Where several
// ends meet at a crossing off the curve, the ends of one passage find one
// parameter on the curve, wherever the drawing lies (180 control points).
// One region each, with the curve's own area and length.
TEST_P(WigglySplinesWhosePiecesCross, MeasureTheirCurves)
{
    const WigglyStarCase& c = GetParam();
    ExpectOneRegionOfItsCurve(NameOf(c), c.m_FitPoints ? WigglyStar(c.m_Count) : WigglyControlStar(c.m_Count));
}

INSTANTIATE_TEST_SUITE_P(DrawingRegions, WigglySplinesWhosePiecesCross,
                         ::testing::Values(WigglyStarCase{true, 160}, WigglyStarCase{true, 190},
                                           WigglyStarCase{true, 210}, WigglyStarCase{true, 220},
                                           WigglyStarCase{true, 240}, WigglyStarCase{false, 120},
                                           WigglyStarCase{false, 140}, WigglyStarCase{false, 170},
                                           WigglyStarCase{false, 180},
                                           WigglyStarCase{false, 250}, WigglyStarCase{false, 340},
                                           WigglyStarCase{false, 350}, WigglyStarCase{false, 600},
                                           WigglyStarCase{false, 730}, WigglyStarCase{true, 430},
                                           WigglyStarCase{true, 480}),
                         [](const ::testing::TestParamInfo<WigglyStarCase>& star) {
                             return (boost::format("%s%d") % (star.param.m_FitPoints ? "FitPoints" : "ControlPoints") %
                                     star.param.m_Count)
                                 .str();
                         });

namespace {

std::string Drawing(const std::string& records)
{
    return "0\nSECTION\n2\nENTITIES\n" + records + "0\nENDSEC\n0\nEOF\n";
}

std::string CircleRecord(double x, double y, double radius)
{
    return (boost::format("0\nCIRCLE\n10\n%.17g\n20\n%.17g\n30\n0\n40\n%.17g\n") % x % y % radius).str();
}

// A single Bezier span of the given degree through its control points.
std::string BezierRecord(const std::vector<AcGePoint2d>& points)
{
    const int degree = static_cast<int>(points.size()) - 1;
    std::string record = (boost::format("0\nSPLINE\n70\n8\n71\n%d\n") % degree).str();
    for (int i = 0; i <= degree; ++i)
        record += "40\n0\n";
    for (int i = 0; i <= degree; ++i)
        record += "40\n1\n";
    for (const AcGePoint2d& p : points)
        record += (boost::format("10\n%.17g\n20\n%.17g\n30\n0\n") % p.x % p.y).str();
    return record;
}

}  // namespace

// Small regions whose curves enclose them, a few times the smallest area a
// region keeps, stay with their own measures, whichever of their curves
// stand in for others: a circle, a lens between two circles, a thin sliver
// between a parabola and its chord, and the curl of a spline that crosses
// itself, the region of one curve that comes back through a node.
TEST(DrawingRegions, SmallRegionsOfCurvesStay)
{
    const double pi = 3.14159265358979323846;
    // Circles of radius r whose centres lie d apart.
    const double r = 0.1;
    const double d = 0.198;
    const double lens = 2.0 * r * r * std::acos(d / (2.0 * r)) - 0.5 * d * std::sqrt(4.0 * r * r - d * d);
    const double lensArc = 2.0 * r * std::acos(d / (2.0 * r));
    // The parabola (c t, 4 h t (1 - t)) over its chord c.
    const double c = 1.0;
    const double h = 0.002;
    const double parabola = 0.5 * (std::sqrt(c * c + 16.0 * h * h) + c * c / (4.0 * h) * std::asinh(4.0 * h / c));
    // A cubic symmetric about the x-axis crosses itself where it meets the
    // axis away from its middle: its curl runs between two parameters that
    // add up to 1.
    const double k = 0.02;
    const std::string curl = BezierRecord({{0.0, -k}, {3.0 * k, 2.0 * k}, {3.0 * k, -2.0 * k}, {0.0, k}});
    double curlArea = 0.0;
    double curlLength = 0.0;
    {
        AcDbDatabase database(true);
        DxfReader reader;
        ASSERT_EQ(reader.readBytes(Drawing(curl), database), Acad::eOk);
        host::ForEachModelSpaceEntity(&database, [&](const AcDbEntity& entity) {
            const AcDbSpline* spline = AcDbSpline::cast(&entity);
            if (spline == nullptr)
                return;
            double below = 0.01;
            double above = 0.3;
            for (int i = 0; i < 100; ++i) {
                AcGePoint3d p;
                spline->getPointAtParam(0.5 * (below + above), p);
                (p.y < 0.0 ? below : above) = 0.5 * (below + above);
            }
            DenselyMeasured(*spline, curlArea, curlLength, below, 1.0 - below);
        });
        ASSERT_GT(curlArea, 1e-4);
    }
    const struct {
        const char* name;
        std::string drawing;
        std::vector<double> areas;
        std::vector<double> perimeters;
    } cases[] = {
        {"a circle", Drawing(CircleRecord(0.0, 0.0, 0.003)), {pi * 0.003 * 0.003}, {2.0 * pi * 0.003}},
        {"a lens between two circles",
         Drawing(CircleRecord(0.0, 0.0, r) + CircleRecord(d, 0.0, r)),
         {lens, pi * r * r - lens, pi * r * r - lens},
         {2.0 * lensArc, 2.0 * pi * r, 2.0 * pi * r}},
        {"a sliver between a parabola and its chord",
         Drawing(BezierRecord({{0.0, 0.0}, {0.5 * c, 2.0 * h}, {c, 0.0}}) +
                 (boost::format("0\nLINE\n10\n0\n20\n0\n30\n0\n11\n%.17g\n21\n0\n31\n0\n") % c).str()),
         {2.0 / 3.0 * c * h},
         {c + parabola}},
        {"the curl of a spline", Drawing(curl), {curlArea}, {curlLength}},
        {"the curl of a spline a dozen tolerances across, beside a long line",
         Drawing(curl + "0\nLINE\n10\n0\n20\n1\n30\n0\n11\n2\n21\n1\n31\n0\n"),
         {curlArea},
         {curlLength}},
    };
    for (const auto& e : cases) {
        AcDbDatabase database(true);
        DxfReader reader;
        ASSERT_EQ(reader.readBytes(e.drawing, database), Acad::eOk) << e.name;
        const Figures obtained = Sorted(FindDrawingRegions(database, true));
        acdbSetWorkingDatabase(nullptr);
        ASSERT_EQ(obtained.areas.size(), e.areas.size()) << e.name;
        for (std::size_t i = 0; i < e.areas.size(); ++i) {
            EXPECT_NEAR(obtained.areas[i], e.areas[i], 1e-9 * e.areas[i]) << e.name << ", region " << i;
            EXPECT_NEAR(obtained.perimeters[i], e.perimeters[i], 1e-9 * e.perimeters[i]) << e.name << ", region " << i;
        }
    }
}

// Drawings the fuzzer found slow: a mangled drawing whose circles in scaled
// blocks collapse into points on their ellipses, so that hull edges stand for
// tiny pieces of ellipses; each piece's length was integrated with a
// tolerance against the piece's own length and took seconds under the
// sanitizers (over 20 s and the memory limit in the fuzzer).  Its regions
// stay finite.
TEST(DrawingRegions, TheFuzzersFindingsGiveFiniteRegions)
{
    const std::string root = ZONIMAX_SOURCE_DIR;
    for (const char* name : {"fuzz-collapsed-ellipse-pieces.dxf"}) {
        const std::string path = root + "/tests/regions/drawings/" + name;
        AcDbDatabase database(true);
        ASSERT_TRUE(ReadDrawingFile(std::wstring(path.begin(), path.end()), database).read) << name;
        const DrawingRegions result = FindDrawingRegions(database, true);
        acdbSetWorkingDatabase(nullptr);
        EXPECT_EQ(result.regions.size(), 5u) << name;
        for (const RegionMeasures& region : result.regions) {
            EXPECT_TRUE(std::isfinite(region.netArea) && region.netArea > 0.0) << name;
            EXPECT_TRUE(std::isfinite(region.outerPerimeter) && region.outerPerimeter > 0.0) << name;
        }
    }
}

// A parabola that touches a circle at its top: where the two meet the spline
// piece runs through the point the circle's area is swept about, so the
// piece's own share of the area is next to nothing against the rounding of
// its points.  Found by the fuzzer: the run never finished.  The disc comes
// out whole, up to the sliver the tolerance joins at the touching point.
TEST(DrawingRegions, ASplineTouchingACircleLeavesTheWholeDisc)
{
    const double pi = 3.14159265358979323846;
    const std::string path = std::string(ZONIMAX_SOURCE_DIR) + "/tests/regions/drawings/spline-touching-circle.dxf";
    AcDbDatabase database(true);
    ASSERT_TRUE(ReadDrawingFile(std::wstring(path.begin(), path.end()), database).read);
    const DrawingRegions result = FindDrawingRegions(database, true);
    acdbSetWorkingDatabase(nullptr);
    ASSERT_EQ(result.regions.size(), 1u);
    EXPECT_NEAR(result.regions[0].netArea, pi / 4, 1e-6 * pi / 4);
    EXPECT_NEAR(result.regions[0].outerPerimeter, pi, 1e-6 * pi);
}

// Stars of lines: n lines through a centre at angles pi k / n, each from
// side to side of the square of side 40 about it, cut it into 2n sectors: a
// triangle, or a quadrilateral where a corner of the square falls between
// two lines (no line runs into a corner).
struct Star {
    AcGePoint2d centre;
    int lines;

    AcGePoint2d OnSquare(double angle) const
    {
        const double reach = 20.0 / std::fmax(std::fabs(std::cos(angle)), std::fabs(std::sin(angle)));
        return centre + AcGeVector2d(reach * std::cos(angle), reach * std::sin(angle));
    }
    double Angle(int k) const { return 3.14159265358979323846 * k / lines; }
    void AddLine(AcDbDatabase& database, int k) const
    {
        const AcGePoint2d end = OnSquare(Angle(k));
        const AcGePoint2d start = centre - (end - centre);
        AddToModelSpace(database, new AcDbLine(AcGePoint3d(start.x, start.y, 0), AcGePoint3d(end.x, end.y, 0)));
    }
    void AddSquare(AcDbDatabase& database) const
    {
        const double corners[][2] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}};
        for (int side = 0; side < 4; ++side)
            AddToModelSpace(database,
                            new AcDbLine(AcGePoint3d(centre.x + corners[side][0], centre.y + corners[side][1], 0),
                                         AcGePoint3d(centre.x + corners[side + 1][0],
                                                     centre.y + corners[side + 1][1], 0)));
    }
    void AddSectors(Figures& expected) const
    {
        const double pi = 3.14159265358979323846;
        for (int k = 0; k < 2 * lines; ++k) {
            std::vector<AcGePoint2d> ring{centre, OnSquare(Angle(k))};
            for (int corner = 0; corner < 4; ++corner) {
                const double angle = pi / 4 + corner * pi / 2;
                if (Angle(k) < angle && angle < Angle(k + 1))
                    ring.push_back(OnSquare(angle));
            }
            ring.push_back(OnSquare(Angle(k + 1)));
            double area = 0.0;
            double perimeter = 0.0;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const AcGePoint2d& a = ring[i];
                const AcGePoint2d& b = ring[(i + 1) % ring.size()];
                area += 0.5 * (a.x * b.y - b.x * a.y);
                perimeter += a.distanceTo(b);
            }
            expected.areas.push_back(area);
            expected.perimeters.push_back(perimeter);
        }
    }
};

// Past a few lines through one point the split meets each line's other
// crossings there at once, not pair by pair, and a line meets only the
// lines of its hub that could cut it elsewhere too; the sectors are the
// same either way.  The same sectors come from a star whose every other
// line is two rays from the centre, from a star where some lines are
// doubled by a shorter piece along them across the centre (each piece's
// ends cut its line), and from two stars side by side, 2 apart, whose
// horizontal lines are one line through both centres.
TEST(DrawingRegions, AStarOfLinesThroughOnePointGivesItsSectors)
{
    struct Row {
        std::string name;
        std::function<void(AcDbDatabase&)> draw;
        std::vector<Star> sectors;
    };
    std::vector<Row> rows;
    for (int n : {5, 61, 201}) {
        const Star star{AcGePoint2d(0, 0), n};
        rows.push_back({std::to_string(n) + " lines", [star](AcDbDatabase& database) {
                            for (int k = 0; k < star.lines; ++k)
                                star.AddLine(database, k);
                            star.AddSquare(database);
                        }, {star}});
    }
    const Star rays{AcGePoint2d(0, 0), 122};
    rows.push_back({"61 lines and 122 rays", [rays](AcDbDatabase& database) {
                        for (int k = 0; k < 2 * rays.lines; ++k) {
                            if (k < rays.lines && k % 2 == 0) {
                                rays.AddLine(database, k);
                            } else if (k % 2 == 1) {
                                const AcGePoint2d end = rays.OnSquare(rays.Angle(k));
                                AddToModelSpace(database, new AcDbLine(AcGePoint3d(0, 0, 0),
                                                                       AcGePoint3d(end.x, end.y, 0)));
                            }
                        }
                        rays.AddSquare(database);
                    }, {rays}});
    const Star doubled{AcGePoint2d(0, 0), 61};
    rows.push_back({"61 lines, every third doubled", [doubled](AcDbDatabase& database) {
                        for (int k = 0; k < doubled.lines; ++k) {
                            doubled.AddLine(database, k);
                            if (k % 3 == 0) {
                                const AcGeVector2d u(std::cos(doubled.Angle(k)), std::sin(doubled.Angle(k)));
                                const AcGePoint2d from = AcGePoint2d(0, 0) - u * (1.0 + 0.1 * k);
                                const AcGePoint2d to = AcGePoint2d(0, 0) + u * 7.5;
                                AddToModelSpace(database, new AcDbLine(AcGePoint3d(from.x, from.y, 0),
                                                                       AcGePoint3d(to.x, to.y, 0)));
                            }
                        }
                        doubled.AddSquare(database);
                    }, {doubled}});
    const Star left{AcGePoint2d(-21, 0), 61};
    const Star right{AcGePoint2d(21, 0), 41};
    rows.push_back({"stars of 61 and 41 lines side by side", [left, right](AcDbDatabase& database) {
                        for (const Star& star : {left, right}) {
                            for (int k = 1; k < star.lines; ++k)
                                star.AddLine(database, k);
                            star.AddSquare(database);
                        }
                        AddToModelSpace(database, new AcDbLine(AcGePoint3d(-41, 0, 0), AcGePoint3d(41, 0, 0)));
                    }, {left, right}});
    for (const Row& row : rows) {
        AcDbDatabase database(true);
        row.draw(database);
        Figures expected;
        for (const Star& star : row.sectors)
            star.AddSectors(expected);
        std::sort(expected.areas.begin(), expected.areas.end());
        std::sort(expected.perimeters.begin(), expected.perimeters.end());
        const DrawingRegions result = FindDrawingRegions(database, true);
        acdbSetWorkingDatabase(nullptr);
        const Figures found = Sorted(result);
        ASSERT_EQ(found.areas.size(), expected.areas.size()) << row.name;
        for (std::size_t i = 0; i < found.areas.size(); ++i) {
            EXPECT_NEAR(found.areas[i], expected.areas[i], 1e-9 * 1600) << row.name << ", sector " << i;
            EXPECT_NEAR(found.perimeters[i], expected.perimeters[i], 1e-9 * 160) << row.name << ", sector " << i;
        }
    }
}

// n circles of radius k about (k, 0), all through the origin, where each
// touches the next from inside: the smallest disc and n - 1 crescents of
// area pi (2k - 1) between circle k - 1 and circle k.  The same pencil
// slanted, away from the origin, and drawn on both sides of its point (the
// circles on one side touch those on the other from outside): each side
// has its disc and crescents.
TEST(DrawingRegions, CirclesThroughOnePointGiveTheirCrescents)
{
    const double pi = 3.14159265358979323846;
    struct Row {
        int n;
        AcGePoint2d hub;
        double angle;
        int sides;
    };
    const Row rows[] = {
        {5, AcGePoint2d(0, 0), 0.0, 1},
        {40, AcGePoint2d(0, 0), 0.0, 1},
        {40, AcGePoint2d(30.5, -12.25), 0.7, 1},
        {30, AcGePoint2d(-7.0, 4.0), 2.3, 2},
    };
    for (const Row& row : rows) {
        const std::string name = std::to_string(row.n) + " circles at angle " + std::to_string(row.angle) + " on " +
                                 std::to_string(row.sides) + " side(s)";
        AcDbDatabase database(true);
        for (int side = 0; side < row.sides; ++side) {
            const double angle = row.angle + pi * side;
            for (int k = 1; k <= row.n; ++k) {
                const AcGePoint3d centre(row.hub.x + k * std::cos(angle), row.hub.y + k * std::sin(angle), 0);
                AddToModelSpace(database, new AcDbCircle(centre, AcGeVector3d::kZAxis, k));
            }
        }
        const DrawingRegions result = FindDrawingRegions(database, true);
        acdbSetWorkingDatabase(nullptr);
        const Figures found = Sorted(result);
        ASSERT_EQ(found.areas.size(), static_cast<std::size_t>(row.n * row.sides)) << name;
        for (int k = 1; k <= row.n; ++k) {
            for (int side = 0; side < row.sides; ++side) {
                const std::size_t at = static_cast<std::size_t>((k - 1) * row.sides + side);
                const double area = pi * (2 * k - 1);
                EXPECT_NEAR(found.areas[at], area, 1e-9 * area) << name << ", crescent " << k;
                const double perimeter = k == 1 ? 2 * pi : 2 * pi * k;
                EXPECT_NEAR(found.perimeters[at], perimeter, 1e-9 * perimeter) << name << ", crescent " << k;
            }
        }
    }
}

// n half circles of radius k about (k, 0), from 90 to 270 degrees, all
// through the origin, where each touches the next from inside, and two
// lines from the origin through all their ends, at 45 degrees either way:
// n circular segments of area (pi / 4 - 1 / 2) (2k - 1) above the axis
// between arc k - 1 and arc k (the first one between arc 1 and the line)
// and n below it.  The same slanted, away from the origin, and with n
// whole circles on the other side of the point (the crescents of the test
// above), which touch the arcs there from outside.
TEST(DrawingRegions, HalfCirclesThroughOnePointGiveTheirLunes)
{
    const double pi = 3.14159265358979323846;
    struct Row {
        int n;
        AcGePoint2d hub;
        double angle;
        bool circlesBehind;
    };
    const Row rows[] = {
        {5, AcGePoint2d(0, 0), 0.0, false},
        {40, AcGePoint2d(0, 0), 0.0, false},
        {40, AcGePoint2d(30.5, -12.25), 0.7, false},
        {30, AcGePoint2d(-7.0, 4.0), 2.3, true},
    };
    for (const Row& row : rows) {
        const std::string name = std::to_string(row.n) + " half circles at angle " + std::to_string(row.angle) +
                                 (row.circlesBehind ? " with circles behind" : "");
        AcDbDatabase database(true);
        const AcGeVector2d along(std::cos(row.angle), std::sin(row.angle));
        const AcGeVector2d across(-along.y, along.x);
        for (int k = 1; k <= row.n; ++k) {
            const AcGePoint2d centre = row.hub + along * k;
            AddToModelSpace(database, new AcDbArc(AcGePoint3d(centre.x, centre.y, 0), k, row.angle + 0.5 * pi,
                                                  row.angle + 1.5 * pi));
            if (row.circlesBehind) {
                const AcGePoint2d behind = row.hub - along * k;
                AddToModelSpace(database, new AcDbCircle(AcGePoint3d(behind.x, behind.y, 0), AcGeVector3d::kZAxis, k));
            }
        }
        for (double side : {1.0, -1.0}) {
            const AcGePoint2d end = row.hub + (along + across * side) * row.n;
            AddToModelSpace(database, new AcDbLine(AcGePoint3d(row.hub.x, row.hub.y, 0), AcGePoint3d(end.x, end.y, 0)));
        }
        Figures expected;
        for (int k = 1; k <= row.n; ++k) {
            for (int side = 0; side < 2; ++side) {
                expected.areas.push_back((pi / 4 - 0.5) * (2 * k - 1));
                expected.perimeters.push_back(pi * (2 * k - 1) / 2 + std::sqrt(2.0));
            }
            if (row.circlesBehind) {
                expected.areas.push_back(pi * (2 * k - 1));
                expected.perimeters.push_back(k == 1 ? 2 * pi : 2 * pi * k);
            }
        }
        std::sort(expected.areas.begin(), expected.areas.end());
        std::sort(expected.perimeters.begin(), expected.perimeters.end());
        const DrawingRegions result = FindDrawingRegions(database, true);
        acdbSetWorkingDatabase(nullptr);
        const Figures found = Sorted(result);
        ASSERT_EQ(found.areas.size(), expected.areas.size()) << name;
        for (std::size_t i = 0; i < found.areas.size(); ++i) {
            EXPECT_NEAR(found.areas[i], expected.areas[i], 1e-9 * expected.areas[i]) << name << ", region " << i;
            EXPECT_NEAR(found.perimeters[i], expected.perimeters[i], 1e-9 * expected.perimeters[i])
                << name << ", region " << i;
        }
    }
}

// n circles through one point with their centres all round it: every two
// also cross once more, each at a point of its own, so the circles are cut
// into n^2 arcs at 1 + n (n - 1) / 2 points and bound n (n + 1) / 2 regions,
// which together cover the union of the discs.  The same faces when each
// circle is drawn as two half circles, the one through the point with it
// in the middle: those arcs are met as a hub whose pairs cross again.
TEST(DrawingRegions, CirclesThroughOnePointCrossingPairwiseBoundEveryFace)
{
    const double pi = 3.14159265358979323846;
    // An odd number of centres evenly round the point: no two lie nearly
    // opposite, where the second crossing would come close to the point.
    const int n = 19;
    for (bool halves : {false, true}) {
        const std::string name = halves ? "half circles" : "circles";
        AcDbDatabase database(true);
        double largest = 0.0;
        for (int k = 0; k < n; ++k) {
            const double angle = 2.0 * pi * k / n;
            const double radius = 10.0 + 2.3 * k;
            largest = std::max(largest, radius);
            const AcGePoint3d centre(radius * std::cos(angle), radius * std::sin(angle), 0);
            if (!halves) {
                AddToModelSpace(database, new AcDbCircle(centre, AcGeVector3d::kZAxis, radius));
                continue;
            }
            // The point lies at angle + pi about the centre.
            AddToModelSpace(database, new AcDbArc(centre, radius, angle + 0.5 * pi, angle + 1.5 * pi));
            AddToModelSpace(database, new AcDbArc(centre, radius, angle + 1.5 * pi, angle + 2.5 * pi));
        }
        const DrawingRegions result = FindDrawingRegions(database, true);
        acdbSetWorkingDatabase(nullptr);
        ASSERT_EQ(result.regions.size(), static_cast<std::size_t>(n * (n + 1) / 2)) << name;
        double total = 0.0;
        for (const RegionMeasures& region : result.regions) {
            EXPECT_GT(region.netArea, 0.0) << name;
            total += region.netArea;
        }
        // Inside the disc of twice the largest radius about the point, and
        // more than the largest disc.
        EXPECT_GT(total, pi * largest * largest) << name;
        EXPECT_LT(total, pi * 4.0 * largest * largest) << name;
    }
}

namespace {

// An ellipse c + a cos t u + b sin t u', u' a quarter turn counter-clockwise
// of u (a circle where a = b), with what the faces of two of them need.
struct Conic {
    AcGePoint2d centre;
    AcGeVector2d major;
    double a;
    double b;

    AcGePoint2d At(double t) const
    {
        const AcGeVector2d u = major.normal();
        const AcGeVector2d v(-u.y, u.x);
        return centre + u * (a * std::cos(t)) + v * (b * std::sin(t));
    }
    // Negative inside, positive outside.
    double Level(const AcGePoint2d& p) const
    {
        const AcGeVector2d u = major.normal();
        const AcGeVector2d d = p - centre;
        const double x = d.dotProduct(u) / a;
        const double y = (u.x * d.y - u.y * d.x) / b;
        return x * x + y * y - 1.0;
    }
    double ParamOf(const AcGePoint2d& p) const
    {
        const AcGeVector2d u = major.normal();
        const AcGeVector2d d = p - centre;
        const double t = std::atan2((u.x * d.y - u.y * d.x) / b, d.dotProduct(u) / a);
        return t < 0.0 ? t + 2.0 * 3.14159265358979323846 : t;
    }
    // Half the integral of x dy - y dx from t0 to t1, about the point o:
    // (c - o) x (p(t1) - p(t0)) / 2 + a b (t1 - t0) / 2.
    double Sweep(double t0, double t1, const AcGePoint2d& o) const
    {
        const AcGeVector2d c = centre - o;
        const AcGeVector2d chord = At(t1) - At(t0);
        return 0.5 * (c.x * chord.y - c.y * chord.x) + 0.5 * a * b * (t1 - t0);
    }
    void Draw(AcDbDatabase& database) const
    {
        const AcGePoint3d c(centre.x, centre.y, 0);
        if (a == b) {
            AddToModelSpace(database, new AcDbCircle(c, AcGeVector3d::kZAxis, a));
            return;
        }
        const AcGeVector2d u = major.normal() * a;
        AddToModelSpace(database, new AcDbEllipse(c, AcGeVector3d::kZAxis, AcGeVector3d(u.x, u.y, 0), b / a));
    }
};

// The faces of two conics that touch at one given point and cross at
// points of their own, each a lens (the part inside both) or a bigon
// between a piece of one outside the other and the piece of the other
// between the same two points (every face is one for two crossings and a
// touching point).  The crossings are bracketed on a fine sampling of the
// first conic and found to the last bit; the areas are exact from there.
std::vector<double> TouchingFaces(const Conic& first, const Conic& second, const AcGePoint2d& touching)
{
    const double pi = 3.14159265358979323846;
    std::vector<AcGePoint2d> points{touching};
    const auto level = [&](double t) { return second.Level(first.At(t)); };
    const int samples = 4096;
    for (int k = 0; k < samples; ++k) {
        const double t0 = 2.0 * pi * k / samples;
        const double t1 = 2.0 * pi * (k + 1) / samples;
        if ((level(t0) < 0.0) != (level(t1) < 0.0)) {
            const auto root = boost::math::tools::bisect(level, t0, t1, boost::math::tools::eps_tolerance<double>());
            points.push_back(first.At(0.5 * (root.first + root.second)));
        }
    }
    struct Piece {
        std::size_t from;
        std::size_t to;
        double t0;
        double t1;
    };
    const auto pieces = [&points, pi](const Conic& conic) {
        std::vector<std::pair<double, std::size_t>> params;
        for (std::size_t i = 0; i < points.size(); ++i)
            params.emplace_back(conic.ParamOf(points[i]), i);
        std::sort(params.begin(), params.end());
        std::vector<Piece> out;
        for (std::size_t k = 0; k < params.size(); ++k) {
            const auto& next = params[(k + 1) % params.size()];
            const double t1 = next.first > params[k].first ? next.first : next.first + 2.0 * pi;
            out.push_back(Piece{params[k].second, next.second, params[k].first, t1});
        }
        return out;
    };
    // About the first centre: far from the origin the sweeps keep their
    // digits.
    const AcGePoint2d o = first.centre;
    const std::vector<Piece> ofFirst = pieces(first);
    const std::vector<Piece> ofSecond = pieces(second);
    std::vector<double> faces;
    double lens = 0.0;
    for (int side = 0; side < 2; ++side) {
        const Conic& one = side == 0 ? first : second;
        const Conic& other = side == 0 ? second : first;
        const std::vector<Piece>& own = side == 0 ? ofFirst : ofSecond;
        const std::vector<Piece>& others = side == 0 ? ofSecond : ofFirst;
        for (const Piece& piece : own) {
            if (other.Level(one.At(0.5 * (piece.t0 + piece.t1))) < 0.0) {
                lens += one.Sweep(piece.t0, piece.t1, o);
                continue;
            }
            for (const Piece& back : others) {
                if (back.from == piece.from && back.to == piece.to)
                    faces.push_back(std::fabs(one.Sweep(piece.t0, piece.t1, o) - other.Sweep(back.t0, back.t1, o)));
                else if (back.from == piece.to && back.to == piece.from)
                    faces.push_back(std::fabs(one.Sweep(piece.t0, piece.t1, o) + other.Sweep(back.t0, back.t1, o)));
            }
        }
    }
    faces.push_back(lens);
    std::sort(faces.begin(), faces.end());
    return faces;
}

}  // namespace

// A closed curve that touches another at one point and crosses it at two
// more: the lens inside both, the part of each outside the other, cut in
// two where it is pinched at the touching point.  Rounding puts the found
// touching point a little way along the curves, where their tangents part
// by more than the tie of tangent edges; the turn at that node still goes
// by how the curves part a short way out, and every face is traced.  A
// circle and an ellipse touching at its vertex, two ellipses, the same
// turned, far from the origin and of other sizes, and a circle touching an
// ellipse off its axes, where the two parts of the circle differ.
TEST(DrawingRegions, ACurveTouchingAndCrossingAnotherBoundsEveryFace)
{
    struct Row {
        std::string name;
        Conic first;
        Conic second;
        AcGePoint2d touching;
    };
    const AcGeVector2d x(1, 0);
    const AcGeVector2d y(0, 1);
    std::vector<Row> rows = {
        {"circle and ellipse", {{0, 0}, x, 3, 3}, {{1, 0}, x, 4, 2}, {-3, 0}},
        {"two ellipses", {{0, 0}, x, 4, 2}, {{1, 0}, x, 5, 1.5}, {-4, 0}},
        {"turned", {{0, 0}, x, 3, 3}, {{0, 1}, y, 4, 2}, {0, -3}},
        {"far from the origin", {{1000, 1000}, x, 3, 3}, {{1001, 1000}, x, 4, 2}, {997, 1000}},
        {"a longer ellipse", {{0, 0}, x, 3, 3}, {{1.5, 0}, x, 4.5, 2.25}, {-3, 0}},
        {"a shorter ellipse", {{0, 0}, x, 3, 3}, {{0.5, 0}, x, 3.5, 1.75}, {-3, 0}},
    };
    // Circles of radius 4 and 3.5 touching the ellipse of semi-axes 4 and 2
    // from outside at its point of parameter 2.8, along its normal there.
    const Conic ellipse{{0, 0}, x, 4, 2};
    const AcGePoint2d touching = ellipse.At(2.8);
    const AcGeVector2d normal = AcGeVector2d(std::cos(2.8) / 4, std::sin(2.8) / 2).normal();
    for (double r : {4.0, 3.5})
        rows.push_back({"off the axes, radius " + std::to_string(r), {touching - normal * r, x, r, r}, ellipse,
                        touching});
    for (const Row& row : rows) {
        AcDbDatabase database(true);
        row.first.Draw(database);
        row.second.Draw(database);
        const Figures found = Sorted(FindDrawingRegions(database, true));
        acdbSetWorkingDatabase(nullptr);
        const std::vector<double> expected = TouchingFaces(row.first, row.second, row.touching);
        ASSERT_EQ(expected.size(), 4u) << row.name;
        EXPECT_EQ(found.areas.size(), expected.size()) << row.name;
        if (found.areas.size() != expected.size())
            continue;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(found.areas[i], expected[i], 1e-9 * expected[i]) << row.name << ", face " << i;
    }
}

// Rings in rings: n circles about one centre, and n squares about another,
// each a closed polyline.  Every ring but the smallest is an annulus whose
// hole is the next ring in; it counts every ring inside it among its
// islands, however deep.  With island detection off only the outermost
// rings stay, whole.
// A ring drawn again over itself bounds what it bounds once, whatever its
// copies' kinds and starting points: an ellipse drawn from either end of
// its axis, a circle drawn as an ellipse of ratio 1, a circle and an
// ellipse across it each drawn 60 times.
TEST(DrawingRegions, RingsDrawnAgainOverThemselvesBoundWhatTheyBoundOnce)
{
    const double pi = 3.14159265358979323846;
    const auto circle = [](double r) { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, r); };
    const auto ellipse = [pi](double cx, const AcGeVector3d& major, double ratio) {
        return new AcDbEllipse(AcGePoint3d(cx, 0, 0), AcGeVector3d::kZAxis, major, ratio, 0.0, 2 * pi);
    };
    const auto acrossOnce = [&](AcDbDatabase& d) {
        AddToModelSpace(d, circle(3));
        AddToModelSpace(d, ellipse(1, AcGeVector3d(3.5, 0, 0), 1.5 / 3.5));
    };
    AcDbDatabase once(true);
    acrossOnce(once);
    const Figures across = Sorted(FindDrawingRegions(once, true));
    acdbSetWorkingDatabase(nullptr);
    ASSERT_EQ(across.areas.size(), 3u);
    const struct {
        const char* name;
        std::function<void(AcDbDatabase&)> draw;
        std::vector<double> areas;
    } cases[] = {
        {"an ellipse from either end of its axis",
         [&](AcDbDatabase& d) {
             AddToModelSpace(d, ellipse(0, AcGeVector3d(2, 0, 0), 0.5));
             AddToModelSpace(d, ellipse(0, AcGeVector3d(-2, 0, 0), 0.5));
         },
         {2 * pi}},
        {"a circle and an ellipse of ratio 1 over it",
         [&](AcDbDatabase& d) {
             AddToModelSpace(d, circle(2));
             AddToModelSpace(d, ellipse(0, AcGeVector3d(0, 2, 0), 1.0));
         },
         {4 * pi}},
        {"a circle and an ellipse across it, 60 times each",
         [&](AcDbDatabase& d) {
             for (int k = 0; k < 60; ++k)
                 acrossOnce(d);
         },
         across.areas},
    };
    for (const auto& c : cases) {
        AcDbDatabase database(true);
        c.draw(database);
        const Figures obtained = Sorted(FindDrawingRegions(database, true));
        acdbSetWorkingDatabase(nullptr);
        EXPECT_EQ(obtained.areas.size(), c.areas.size()) << c.name;
        for (std::size_t i = 0; i < c.areas.size() && i < obtained.areas.size(); ++i)
            EXPECT_NEAR(obtained.areas[i], c.areas[i], 1e-9 * c.areas[i]) << c.name << ", region " << i;
    }
}

// A spline drawn again the other way round is divided from its other end,
// so its chords lay beside the first one's within the tolerance and the
// slivers between them were listed as regions.  Drawn again either way,
// the spline bounds what it bounds once.
TEST(DrawingRegions, ASplineDrawnAgainEitherWayBoundsWhatItBoundsOnce)
{
    const auto spline = [](bool reversed) {
        AcGePoint3dArray points;
        const AcGePoint3d corners[] = {{0, 0, 0}, {2, 3, 0}, {5, -1, 0}, {8, 2, 0}, {10, 0, 0}};
        for (int i = 0; i < 5; ++i)
            points.append(corners[reversed ? 4 - i : i]);
        AcGeDoubleArray knots;
        for (double k : {0.0, 0.0, 0.0, 0.0, 0.4, 1.0, 1.0, 1.0, 1.0})
            knots.append(reversed ? 1.0 - k : k);
        if (reversed)
            std::reverse(knots.begin(), knots.end());
        return new AcDbSpline(3, false, false, false, points, knots, AcGeDoubleArray());
    };
    const auto draw = [&](AcDbDatabase& d, int copies, bool reversed) {
        AddToModelSpace(d, spline(false));
        for (int k = 0; k < copies; ++k)
            AddToModelSpace(d, spline(reversed && k % 2 == 0));
        AddToModelSpace(d, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    };
    AcDbDatabase once(true);
    draw(once, 0, false);
    const Figures alone = Sorted(FindDrawingRegions(once, true));
    acdbSetWorkingDatabase(nullptr);
    ASSERT_FALSE(alone.areas.empty());
    for (const bool reversed : {false, true}) {
        AcDbDatabase database(true);
        draw(database, 3, reversed);
        const Figures obtained = Sorted(FindDrawingRegions(database, true));
        acdbSetWorkingDatabase(nullptr);
        ASSERT_EQ(obtained.areas.size(), alone.areas.size()) << reversed;
        for (std::size_t i = 0; i < alone.areas.size(); ++i) {
            EXPECT_NEAR(obtained.areas[i], alone.areas[i], 1e-9 * alone.areas[i]) << reversed;
            EXPECT_NEAR(obtained.perimeters[i], alone.perimeters[i], 1e-9 * alone.perimeters[i]) << reversed;
        }
    }
}

TEST(DrawingRegions, NestedRingsAreAnnuliThatCountEveryRingInside)
{
    const double pi = 3.14159265358979323846;
    const int n = 40;
    for (const bool islands : {true, false}) {
        AcDbDatabase database(true);
        for (int k = 1; k <= n; ++k) {
            AddToModelSpace(database, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, k));
            auto* square = new AcDbPolyline;
            square->addVertexAt(0, AcGePoint2d(200 - k, -k));
            square->addVertexAt(1, AcGePoint2d(200 + k, -k));
            square->addVertexAt(2, AcGePoint2d(200 + k, k));
            square->addVertexAt(3, AcGePoint2d(200 - k, k));
            square->setClosed(true);
            AddToModelSpace(database, square);
        }
        const DrawingRegions result = FindDrawingRegions(database, islands);
        acdbSetWorkingDatabase(nullptr);
        ASSERT_EQ(result.regions.size(), islands ? 2u * n : 2u) << islands;
        std::vector<bool> seen(2 * n, false);
        for (const RegionMeasures& region : result.regions) {
            const bool round = region.labelPoint.x < 100;
            // The ring's size from its perimeter: 2 pi k or 8 k.
            const double k = std::round(region.outerPerimeter / (round ? 2 * pi : 8.0));
            ASSERT_TRUE(k >= 1 && k <= n) << region.outerPerimeter;
            const double outer = round ? pi * k * k : 4 * k * k;
            const double inner = round ? pi * (k - 1) * (k - 1) : 4 * (k - 1) * (k - 1);
            const double area = islands ? outer - inner : outer;
            EXPECT_NEAR(region.netArea, area, 1e-9 * area) << (round ? "circle " : "square ") << k;
            EXPECT_NEAR(region.outerPerimeter, round ? 2 * pi * k : 8 * k, 1e-9 * 8 * k);
            EXPECT_EQ(region.islands, islands ? static_cast<std::size_t>(k) - 1 : 0u) << k;
            const std::size_t slot = static_cast<std::size_t>(k) - 1 + (round ? 0 : n);
            EXPECT_FALSE(seen[slot]) << k;
            seen[slot] = true;
        }
        if (!islands) {
            EXPECT_TRUE(seen[n - 1] && seen[2 * n - 1]);
        }
    }
}

// A drawing of hatches beside the curves that bound them, eleven entities: a
// room with a round bay and a column, filled solid with the column as its
// island; half an ellipse closed by its axis under a pattern; a circle drawn
// as a rational spline of a hundred spans over [0, 1] under a gradient; a
// zigzag spline given by a hundred and one fit points alone, a strip hatch
// with no boundary entity and a text, none of which closes a region.  The
// spline's spans are a hundredth wide in parameter and its speed turns on
// each: the quadratures of its length weighed their rule's error unscaled
// against the tolerance and halved every span to their last level, seconds
// for this drawing.  The hatches measure nothing; the curves measure their
// closed forms.
TEST(DrawingRegions, AHatchDrawingMeasuresItsBoundaries)
{
    const double pi = 3.14159265358979323846;
    const std::string path = std::string(ZONIMAX_SOURCE_DIR) + "/tests/regions/drawings/hatched-regions.dxf";
    AcDbDatabase database(true);
    ASSERT_TRUE(ReadDrawingFile(std::wstring(path.begin(), path.end()), database).read);
    const DrawingRegions result = FindDrawingRegions(database, true);
    acdbSetWorkingDatabase(nullptr);
    EXPECT_TRUE(result.warnings.empty());
    // Half the perimeter of the ellipse of semi-axes 6 and 3: 2 a E(e).
    const double halfEllipse = 12.0 * boost::math::ellint_2(std::sqrt(0.75));
    struct Expected {
        double area;
        double perimeter;
        std::size_t islands;
    };
    // The column, the half ellipse, the spline circle, the room about the
    // column.
    const std::vector<Expected> expected = {{4 * pi, 4 * pi, 0},
                                            {9 * pi, halfEllipse + 12, 0},
                                            {25 * pi, 10 * pi, 0},
                                            {200 + 50 * pi - 4 * pi, 40 + 10 * pi, 1}};
    std::vector<RegionMeasures> regions = result.regions;
    std::sort(regions.begin(), regions.end(),
              [](const RegionMeasures& a, const RegionMeasures& b) { return a.netArea < b.netArea; });
    ASSERT_EQ(regions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(regions[i].netArea, expected[i].area, 1e-9 * expected[i].area) << "region " << i;
        EXPECT_NEAR(regions[i].outerPerimeter, expected[i].perimeter, 1e-9 * expected[i].perimeter) << "region " << i;
        EXPECT_EQ(regions[i].islands, expected[i].islands) << "region " << i;
    }
}

