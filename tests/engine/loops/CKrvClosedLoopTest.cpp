/*
 * Checks closed loops from their ring and measures through to the entities drawn from them. Most
 * tests put elements in a list, trace them into loops and compare ring, area, perimeter, label
 * point or vertices with figures worked out by hand; others build a loop straight from one closed
 * element or from a path. Two kinds of measure appear throughout: SignedArea, which is compared
 * loosely or by sign where the ring samples a curve, and GetArea and GetPerimeter, which are held
 * to tight tolerances on circles and traced curves. The helpers supply what the loops are compared
 * with: an independent area by sampling, a strict inside test and polygons made of lines.
 */
#include "engine/loops/CKrvClosedLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbPolyline.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeKnotVector.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class ClosedLoopTest : public EngineTest {};

// A point on an edge or a corner counts as outside, because Boost's within holds for the interior
// alone. A label point that lands on the boundary therefore fails the tests that use this.
bool StrictlyInside(const CKrvClosedLoop& loop, const AcGePoint2d& p)
{
    return boost::geometry::within(LoopPoint(p.x, p.y), loop.m_Polygon);
}

// The area inside a closed curve from a dense sampling of it, whichever way
// it runs.
double SampledArea(const CKrvElement& element)
{
    const AcGeInterval interval = element.Interval();
    const int samples = 4000;
    std::vector<AcGePoint2d> points;
    // Stops one step short of the upper bound: on a closed curve that point is the start again,
    // and the area sum below joins the last sample to the first by itself.
    for (int i = 0; i < samples; ++i)
        points.push_back(element.PointAtParam(interval.lowerBound() +
                                              (interval.upperBound() - interval.lowerBound()) * i / samples));
    // The shoelace sum gives twice the signed area, positive for a counter-clockwise run. Taking
    // the absolute value at the end lets one figure serve for a curve drawn either way.
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const AcGePoint2d& a = points[i];
        const AcGePoint2d& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

// The remainder in the index adds the closing side from the last point back to the first, so
// callers list each corner once. Repeating the first corner at the end would add a line of zero
// length.
void AddPolygon(ElementList& list, const std::vector<AcGePoint2d>& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        const AcGePoint2d& a = points[i];
        const AcGePoint2d& b = points[(i + 1) % points.size()];
        list.push_back(MakeLine(a.x, a.y, b.x, b.y));
    }
}

}  // namespace

TEST_F(ClosedLoopTest, UnitSquareGetsACounterClockwiseRing)
{
    ElementList list;
    AddRectangle(list, 0, 0, 1, 1);
    LoopList faces;
    TraceFaceLoops(list, faces);
    // An ASSERT rather than an EXPECT, since front() on an empty list is undefined and the test
    // has to stop here.
    ASSERT_EQ(faces.size(), 1u);
    const CKrvClosedLoop& loop = faces.front();
    std::vector<std::pair<double, double>> ring;
    for (const LoopPoint& p : loop.m_Polygon.outer())
        ring.emplace_back(p.x(), p.y());
    // The walk leaves (1,0), (0,0), (0,1), (1,1) in turn; backwards it is
    // counter-clockwise.
    EXPECT_EQ(ring, (std::vector<std::pair<double, double>>{{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}));
    // The sign matters as much as the size: a ring stored in the order of the walk, which is
    // clockwise, would give -1.
    EXPECT_DOUBLE_EQ(loop.SignedArea(), 1.0);
    EXPECT_DOUBLE_EQ(loop.m_Perimeter, 4.0);
    EXPECT_DOUBLE_EQ(loop.m_LabelPoint.x, 0.5);
    EXPECT_DOUBLE_EQ(loop.m_LabelPoint.y, 0.5);
}

TEST_F(ClosedLoopTest, LabelPointLiesStrictlyInside)
{
    struct Case {
        const char* name;
        std::vector<AcGePoint2d> points;
        double area;
    };
    // The areas add up from simple pieces. Thin L: 10 x 1 plus 1 x 9 is 19. Chevron: a triangle of
    // 25 less one of 20 is 5. U: a bar of 9 and two prongs of 9 make 27. Comb: a base of 5 x 2.5
    // and three teeth of 1 x 2.5 make 20. The middle of the bounding box is no use as a label for
    // the L, where (5,5) lies outside, and in the comb half the height, 2.5, is exactly where the
    // gaps between the teeth end.
    const std::vector<Case> cases = {
        {"thin L", {{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}, 19.0},
        {"chevron", {{0, 0}, {5, 4}, {10, 0}, {5, 5}}, 5.0},
        // The mid-height line runs along the bar between the prongs.
        {"U", {{0, 0}, {9, 0}, {9, 10}, {8, 10}, {8, 1}, {1, 1}, {1, 10}, {0, 10}}, 27.0},
        {"comb", {{0, 0}, {5, 0}, {5, 5}, {4, 5}, {4, 2.5}, {3, 2.5}, {3, 5}, {2, 5}, {2, 2.5}, {1, 2.5}, {1, 5}, {0, 5}},
         20.0},
    };
    for (const Case& c : cases) {
        ElementList list;
        AddPolygon(list, c.points);
        LoopList faces;
        TraceFaceLoops(list, faces);
        ASSERT_EQ(faces.size(), 1u) << c.name;
        const CKrvClosedLoop& loop = faces.front();
        EXPECT_NEAR(loop.SignedArea(), c.area, 1e-9) << c.name;
        EXPECT_TRUE(StrictlyInside(loop, loop.m_LabelPoint))
            << c.name << ": label (" << loop.m_LabelPoint.x << ", " << loop.m_LabelPoint.y << ")";
    }
}

TEST_F(ClosedLoopTest, CircleMeasuresAreExact)
{
    // With radius 2 the area, pi x 2 x 2, and the perimeter, 2 x pi x 2, are both 4 pi, which is
    // why the same figure is expected for each.
    auto circle = MakeCircle(3, 4, 2);
    CKrvClosedLoop fromElement(circle.get());
    EXPECT_DOUBLE_EQ(fromElement.SignedArea(), 4.0 * kPi);
    EXPECT_DOUBLE_EQ(fromElement.GetArea(), 4.0 * kPi);
    EXPECT_DOUBLE_EQ(fromElement.GetPerimeter(), 4.0 * kPi);
    EXPECT_DOUBLE_EQ(fromElement.m_LabelPoint.x, 3.0);

    // Traced as two half arcs, the ring only samples the circle; the
    // boundary polyline keeps its arcs and gives the exact figures.
    ElementList list;
    list.push_back(MakeCircle(3, 4, 2));
    LoopList faces;
    TraceFaceLoops(list, faces);
    ASSERT_EQ(faces.size(), 1u);
    // Only the sign of the ring's area is checked here, because a polygon with its corners on the
    // circle encloses less than the circle does.
    EXPECT_GT(faces.front().SignedArea(), 0.0);
    EXPECT_NEAR(faces.front().GetArea(), 4.0 * kPi, 1e-9);
    EXPECT_NEAR(faces.front().GetPerimeter(), 4.0 * kPi, 1e-9);
}

TEST_F(ClosedLoopTest, ClosedCurveRingIsClosedAndCounterClockwise)
{
    // Each drawn both ways round, far from the origin, where a ring left
    // open would lose or gain thousands in its area.  The ellipse's minor
    // axis below its major one runs it clockwise; the closed spline runs
    // its control points as listed.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CKrvElement>()> make;
        double area;
        AcGePoint2d inside;
    };
    // A side of 1 or -1 points the minor axis up or down, which reverses the run but leaves the
    // shape alone. The area is pi x 20 x 10 either way, and the test point (1519,1500) sits one
    // unit inside the end of the major axis at 1520.
    const auto ellipse = [](double side) {
        return CKrvElement::FromCurve2d(std::make_unique<AcGeEllipArc2d>(AcGePoint2d(1500, 1500), AcGeVector2d(1, 0),
                                                                         AcGeVector2d(0, side), 20.0, 10.0),
                                        kKindEllipse);
    };
    // The last argument of the curve makes it periodic, so four control points close on themselves
    // without the first being repeated. With evenly spaced knots, listing the points backwards
    // gives the same outline run the other way.
    const auto spline = [](bool clockwise) {
        std::vector<AcGePoint2d> corners{{1490, 1490}, {1510, 1490}, {1510, 1510}, {1490, 1510}};
        if (clockwise)
            std::reverse(corners.begin(), corners.end());
        AcGePoint2dArray points;
        for (const AcGePoint2d& p : corners)
            points.append(p);
        const double knots[5] = {0, 1, 2, 3, 4};
        return CKrvElement::FromCurve2d(
            std::make_unique<AcGeNurbCurve2d>(3, AcGeKnotVector(5, knots), points, true), kKindSpline);
    };
    // One sampled area is the reference for both directions, as the outline is the same and the
    // sampling drops the sign.
    const double splineArea = SampledArea(*spline(false));
    const std::vector<Case> cases = {
        {"ellipse, counter-clockwise", [&] { return ellipse(1.0); }, kPi * 200.0, {1519, 1500}},
        {"ellipse, clockwise", [&] { return ellipse(-1.0); }, kPi * 200.0, {1519, 1500}},
        {"closed spline, counter-clockwise", [&] { return spline(false); }, splineArea, {1500, 1504}},
        {"closed spline, clockwise", [&] { return spline(true); }, splineArea, {1500, 1504}},
    };
    // Guards the reference itself: were the sampled curve to collapse to a point or a line, its
    // area would be near zero and the comparisons below would prove nothing.
    EXPECT_GT(splineArea, 100.0);
    for (const Case& c : cases) {
        const std::unique_ptr<CKrvElement> element = c.make();
        CKrvClosedLoop loop(element.get());
        const auto& ring = loop.m_Polygon.outer();
        // Four points are the fewest a closed ring can have: three corners and the first one
        // repeated.
        ASSERT_GE(ring.size(), 4u) << c.name;
        EXPECT_TRUE(boost::geometry::equals(ring.front(), ring.back())) << c.name;
        // One per cent leaves room for the chords cutting inside the curve. An open or reversed
        // ring would miss by far more than that.
        EXPECT_NEAR(loop.SignedArea(), c.area, 0.01 * c.area) << c.name;
        EXPECT_NEAR(loop.GetArea(), c.area, 0.01 * c.area) << c.name;
        EXPECT_TRUE(StrictlyInside(loop, loop.m_LabelPoint)) << c.name;
        EXPECT_TRUE(StrictlyInside(loop, c.inside)) << c.name;
    }
}

TEST_F(ClosedLoopTest, ElementNotClosedMakesAnEmptyLoop)
{
    // A half circle has two separate ends and so bounds nothing by itself. The constructor still
    // returns a loop, with one warning, an empty ring and an area of -1, a value no real area can
    // take.
    auto arc = MakeArc(0, 0, 1, 0.0, kPi);
    CKrvClosedLoop loop(arc.get());
    EXPECT_EQ(CountWarnings(L"Error 222-14"), 1);
    EXPECT_TRUE(loop.m_Polygon.outer().empty());
    EXPECT_EQ(loop.GetArea(), -1.0);

    // A path with no steps fails in the same manner but under its own message, so the two causes
    // can be told apart.
    CTracePath shortPath;
    CKrvClosedLoop fromShort(shortPath);
    EXPECT_EQ(CountWarnings(L"Error 222-13"), 1);
    EXPECT_EQ(fromShort.GetArea(), -1.0);
}

TEST_F(ClosedLoopTest, CopyTakesANewSerialAndNoIslands)
{
    ElementList list;
    AddCentredSquare(list, 0, 0, 4);
    AddCentredSquare(list, 0, 0, 2);
    LoopList faces;
    TraceFaceLoops(list, faces);
    ASSERT_EQ(faces.size(), 2u);
    // An island is entered as a position in the list of loops, and its count is a separate field,
    // so both are set by hand here to give the copy something to leave behind.
    faces.front().m_Islands.push_back(std::next(faces.begin()));
    faces.front().m_IslandCount = 1;
    const CKrvClosedLoop copy(faces.front());
    EXPECT_NE(copy.m_Serial, faces.front().m_Serial);
    // Serials rise as loops are made: the copy, made last, must come after the last traced face
    // and not merely differ from its source.
    EXPECT_GT(copy.m_Serial, faces.back().m_Serial);
    EXPECT_TRUE(copy.m_Islands.empty());
    EXPECT_EQ(copy.IslandCount(), 0u);
    EXPECT_DOUBLE_EQ(copy.SignedArea(), faces.front().SignedArea());
}

TEST_F(ClosedLoopTest, BoundaryVerticesAndBulges)
{
    // A bulge is the tangent of a quarter of the arc's angle, so half a circle gives tan(45
    // degrees) = 1. The third point is the centre, and the positive sign means counter-clockwise
    // from the first point to the second.
    EXPECT_DOUBLE_EQ(ThreePointBulge(AcGePoint2d(1, 0), AcGePoint2d(-1, 0), AcGePoint2d(0, 0)), 1.0);

    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        VertexList vertices;
    };
    // Each bulge belongs to the side leaving its vertex. In the half circle, (1,0) starts the
    // straight line with 0 and (-1,0) starts the arc back over the top with -1, negative because
    // it runs clockwise. A whole circle needs two vertices, since a single bulge cannot express a
    // full turn.
    const std::vector<Case> cases = {
        {"square", [](ElementList& l) { AddRectangle(l, 0, 0, 1, 1); },
         {{AcGePoint2d(1, 0), 0.0}, {AcGePoint2d(0, 0), 0.0}, {AcGePoint2d(0, 1), 0.0}, {AcGePoint2d(1, 1), 0.0}}},
        // Walked clockwise from the arc's end to its start.
        {"line and half circle",
         [](ElementList& l) {
             l.push_back(MakeLine(-1, 0, 1, 0));
             l.push_back(MakeArc(0, 0, 1, 0.0, kPi));
         },
         {{AcGePoint2d(1, 0), 0.0}, {AcGePoint2d(-1, 0), -1.0}}},
        {"circle", [](ElementList& l) { l.push_back(MakeCircle(0, 0, 1)); },
         {{AcGePoint2d(1, 0), -1.0}, {AcGePoint2d(-1, 0), -1.0}}},
    };
    for (const Case& c : cases) {
        ElementList list;
        c.make(list);
        LoopList faces;
        TraceFaceLoops(list, faces);
        ASSERT_EQ(faces.size(), 1u) << c.name;
        VertexList vertices;
        CKrvClosedLoop::PathToVertexList(faces.front().m_Path, vertices);
        // Stops the test on a different count, which keeps the index below within both lists.
        ASSERT_EQ(vertices.size(), c.vertices.size()) << c.name;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            EXPECT_NEAR(vertices[i].first.x, c.vertices[i].first.x, 1e-12) << c.name << " vertex " << i;
            EXPECT_NEAR(vertices[i].first.y, c.vertices[i].first.y, 1e-12) << c.name << " vertex " << i;
            EXPECT_NEAR(vertices[i].second, c.vertices[i].second, 1e-12) << c.name << " bulge " << i;
        }
    }
}

TEST_F(ClosedLoopTest, BoundaryEntitiesByMode)
{
    auto circle = MakeCircle(0, 0, 1);
    CKrvClosedLoop loop(circle.get());
    // The holes are written straight into the loop as two open triangles of three vertices,
    // without tracing. With the outer boundary they account for the three hatch loops and the
    // three polylines expected below.
    loop.m_HoleLists.push_back({{AcGePoint2d(-0.5, 0), 0.0}, {AcGePoint2d(-0.4, 0), 0.0}, {AcGePoint2d(-0.4, 0.1), 0.0}});
    loop.m_HoleLists.push_back({{AcGePoint2d(0.5, 0), 0.0}, {AcGePoint2d(0.4, 0), 0.0}, {AcGePoint2d(0.4, 0.1), 0.0}});
    struct Case {
        int mode;
        int hatches;
        int polylines;
    };
    // The last case, 7, is none of the named modes and must yield no entities at all.
    for (const Case& c : {Case{HatchAndPolyline, 1, 3}, Case{PolylineOnly, 0, 3}, Case{HatchOnly, 1, 0}, Case{7, 0, 0}}) {
        BoundaryEntities out;
        loop.BuildBoundary(c.mode, out);
        int hatches = 0;
        int polylines = 0;
        for (const auto& entity : out) {
            if (const auto* hatch = dynamic_cast<const AcDbHatch*>(entity.get())) {
                ++hatches;
                ASSERT_EQ(hatch->numLoops(), 3);
                int type = -1;
                AcGePoint2dArray points;
                AcGeDoubleArray bulges;
                hatch->getLoopAt(0, type, points, bulges);
                EXPECT_EQ(type, AcDbHatch::kExternal);
                // The circle's two vertices, the first repeated.
                EXPECT_EQ(points.length(), 3);
                // Positive here, although the vertex list of a traced circle carries -1: the hatch
                // gets its outer boundary counter-clockwise.
                EXPECT_EQ(bulges[0], 1.0);
                hatch->getLoopAt(1, type, points, bulges);
                EXPECT_EQ(type, AcDbHatch::kDefault);
                // The triangle's three vertices and the first one again, closed in the same way as
                // the outer loop.
                EXPECT_EQ(points.length(), 4);
            } else if (dynamic_cast<const AcDbPolyline*>(entity.get()) != nullptr) {
                ++polylines;
            }
        }
        EXPECT_EQ(hatches, c.hatches) << "mode " << c.mode;
        EXPECT_EQ(polylines, c.polylines) << "mode " << c.mode;
        // Order counts when both kinds are made: the hatch has to come before the polylines.
        if (c.mode == HatchAndPolyline) {
            EXPECT_NE(dynamic_cast<const AcDbHatch*>(out.front().get()), nullptr);
        }
    }
}

// Regions bounded by ellipses, splines and short arcs are measured on the
// curves themselves, not on the ring that samples them: each against its
// closed form, at the origin and far from it, where only the size of the
// region may set the error.
TEST_F(ClosedLoopTest, CurvedRegionsAreMeasuredOnTheirCurves)
{
    struct Case {
        const char* name;
        // The first list takes elements that join end to end, the second takes curves closed in
        // themselves. The number is added to both coordinates to move the whole shape.
        std::function<void(ElementList&, ElementList&, double)> make;
        double area;
        double perimeter;  // 0: not checked
    };
    const double r = 0.75;
    const double theta = 0.49;
    // A quadratic Bezier (0,0) (5,8) (10,0) over its chord: 2/3 of the
    // triangle of its control points.
    const auto bezier = [](ElementList& l, double o) {
        AcGePoint2dArray points;
        points.append(AcGePoint2d(o, o));
        points.append(AcGePoint2d(o + 5, o + 8));
        points.append(AcGePoint2d(o + 10, o));
        // Three equal knots at each end make this quadratic a single Bezier piece that starts and
        // ends on its outer control points, so the line below meets it exactly and closes the
        // region.
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        l.push_back(CKrvElement::FromCurve2d(
            std::make_unique<AcGeNurbCurve2d>(2, AcGeKnotVector(6, knots), points, false), kKindSpline));
        l.push_back(MakeLine(o, o, o + 10, o));
    };
    // Closed forms: the ellipse is pi x 5 x 2, the half ellipse pi x 4 x 1.5 / 2 = 3 pi, and the
    // spline 2/3 of a triangle of 40, which is 80/3. The sector has an area of about 0.138 and a
    // perimeter of 1.5 + 0.3675 = 1.8675.
    const std::vector<Case> cases = {
        {"closed ellipse",
         [](ElementList&, ElementList& closed, double o) { closed.push_back(MakeEllipse(o + 3, o - 2, 5, 2)); },
         kPi * 10, 0},
        {"half ellipse over its major axis",
         [](ElementList& l, ElementList&, double o) {
             l.push_back(CKrvElement::FromCurve2d(
                 std::make_unique<AcGeEllipArc2d>(AcGePoint2d(o, o), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 4.0, 1.5,
                                                  0.0, kPi),
                 kKindEllipse));
             l.push_back(MakeLine(o - 4, o, o + 4, o));
         },
         kPi * 3, 0},
        {"spline over its chord", [&](ElementList& l, ElementList&, double o) { bezier(l, o); }, 80.0 / 3.0, 0},
        {"sector of a short arc",
         [&](ElementList& l, ElementList&, double o) {
             l.push_back(MakeLine(o, o, o + r, o));
             l.push_back(MakeArc(o, o, r, 0.0, theta));
             l.push_back(MakeLine(o + r * std::cos(theta), o + r * std::sin(theta), o, o));
         },
         0.5 * r * r * theta, 2 * r + r * theta},
    };
    for (const Case& c : cases) {
        // At an offset of 1e6 the products of coordinates reach 1e12, where neighbouring doubles
        // lie about 1e-4 apart. An area summed about the origin would lose the small sector in
        // rounding, so this passes only if the measuring works relative to the region.
        for (double offset : {0.0, 1e6}) {
            ElementList elements;
            ElementList closed;
            c.make(elements, closed, offset);
            CTracedRegions traced;
            TraceRegions(elements, closed, traced);
            ASSERT_EQ(traced.m_Regions.size(), 1u) << c.name << " at " << offset;
            CKrvClosedLoop& region = traced.m_Regions.front();
            // The tolerance scales with the expected area and is the same at both offsets, so
            // distance from the origin earns no extra allowance.
            EXPECT_NEAR(region.GetArea(), c.area, 1e-9 * c.area) << c.name << " at " << offset;
            if (c.perimeter > 0.0) {
                EXPECT_NEAR(region.GetPerimeter(), c.perimeter, 1e-9 * c.perimeter) << c.name << " at " << offset;
            }
        }
    }
}
