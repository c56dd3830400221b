// Curve queries of the database's curves against the geometry library's 2D
// curves at the same parameters, the way the engine builds those from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/math/special_functions/ellint_2.hpp>

#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbSpline.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeKnotVector.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

namespace
{
const double kPi = AcGeParam::kPi;

// One curve in two forms. host makes a new curve that the caller must own, and plane must be the
// converter for that same class, because the converters downcast without a check.
struct Pair
{
    std::string name;
    std::function<AcDbCurve*()> host;
    // The 2D curve the engine makes from the host curve.
    std::function<AcGeCurve2d*(const AcDbCurve&)> plane;
};

AcGeCurve2d* ArcTo2d(const AcDbCurve& curve)
{
    const auto& arc = static_cast<const AcDbArc&>(curve);
    auto* out = new AcGeCircArc2d(AcGePoint2d(arc.center().x, arc.center().y), arc.radius(), arc.startAngle(),
                                  arc.endAngle(), AcGeVector2d::kXAxis, false);
    // The interval is taken from the host curve and not from the two angles: an arc from 5.5 to
    // 0.72 passes angle zero, so its raw end angle is below its start. With the host's range, one
    // parameter means the same point on both curves.
    double lo = 0.0;
    double hi = 0.0;
    curve.getStartParam(lo);
    curve.getEndParam(hi);
    out->setInterval(AcGeInterval(lo, hi));
    return out;
}

AcGeCurve2d* CircleTo2d(const AcDbCurve& curve)
{
    const auto& circle = static_cast<const AcDbCircle&>(curve);
    return new AcGeCircArc2d(AcGePoint2d(circle.center().x, circle.center().y), circle.radius());
}

AcGeCurve2d* EllipseTo2d(const AcDbCurve& curve)
{
    const auto& e = static_cast<const AcDbEllipse&>(curve);
    // The direction of travel rests on the minor axis. With normal -Z and major axis (2,0,0) at
    // ratio 0.5 the minor axis is (0,-1,0), so the flat ellipse runs clockwise just as the host
    // does when seen from above.
    const AcGeVector3d major = e.majorAxis();
    const AcGeVector3d minor = e.minorAxis();
    auto* out = new AcGeEllipArc2d;
    out->set(AcGePoint2d(e.center().x, e.center().y), AcGeVector2d(major.x, major.y), AcGeVector2d(minor.x, minor.y),
             major.length(), minor.length(), e.startAngle(), e.endAngle());
    double lo = 0.0;
    double hi = 0.0;
    curve.getStartParam(lo);
    curve.getEndParam(hi);
    out->setInterval(AcGeInterval(lo, hi));
    return out;
}

AcGeCurve2d* SplineTo2d(const AcDbCurve& curve)
{
    const auto& spline = static_cast<const AcDbSpline&>(curve);
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    AcGePoint3dArray points;
    AcGeDoubleArray knots;
    AcGeDoubleArray weights;
    double ptTol = 0.0;
    double knotTol = 0.0;
    spline.getNurbsData(degree, rational, closed, periodic, points, knots, weights, ptTol, knotTol);
    // Dropping z loses nothing for curves in the XY plane, which is where the splines passed to
    // this converter lie.
    AcGePoint2dArray flat;
    for (const AcGePoint3d& p : points)
        flat.append(AcGePoint2d(p.x, p.y));
    const AcGeKnotVector vector(knots, 1e-9);
    // The weights count only for a rational spline; the other constructor takes none, so an empty
    // weight array never reaches the 2D curve as if it were data.
    auto* out = rational ? new AcGeNurbCurve2d(degree, vector, flat, weights, periodic)
                         : new AcGeNurbCurve2d(degree, vector, flat, periodic);
    if (closed)
        out->makeClosed();
    return out;
}

// Builds a spline that the caller owns. Leaving out the weights makes it non-rational. The closed
// and periodic flags are passed as false throughout, so a spline that should close must repeat its
// first point as its last. A valid one needs points + degree + 1 knots: five points of degree 3
// take nine.
AcDbSpline* MakeSpline(int degree, std::vector<AcGePoint3d> points, std::vector<double> knots,
                       std::vector<double> weights = {})
{
    AcGePoint3dArray p;
    for (const AcGePoint3d& q : points)
        p.append(q);
    AcGeDoubleArray k;
    for (double v : knots)
        k.append(v);
    AcGeDoubleArray w;
    for (double v : weights)
        w.append(v);
    return new AcDbSpline(degree, !weights.empty(), false, false, p, k, w);
}

// The curves shared by the two tests below, made afresh on each call. They cover what tends to
// break a parameter mapping: an arc through angle zero, normals along -Z, knots that don't start
// at zero and curves whose ends meet.
std::vector<Pair> Pairs()
{
    return {
        {"arc across zero", [] { return new AcDbArc(AcGePoint3d(1, 2, 0), 3.0, 5.5, 0.72); }, ArcTo2d},
        {"arc", [] { return new AcDbArc(AcGePoint3d(-4, 1, 0), 0.5, 0.3, 2.9); }, ArcTo2d},
        {"circle", [] { return new AcDbCircle(AcGePoint3d(2, -1, 0), AcGeVector3d::kZAxis, 4.0); }, CircleTo2d},
        {"ellipse arc",
         [] { return new AcDbEllipse(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 4, 0), 0.4, 0.5, 4.0); },
         EllipseTo2d},
        {"full ellipse normal -Z",
         [] { return new AcDbEllipse(AcGePoint3d(0, 0, 0), -AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5); },
         EllipseTo2d},
        {"ellipse arc normal -Z",
         [] { return new AcDbEllipse(AcGePoint3d(3, 0, 0), -AcGeVector3d::kZAxis, AcGeVector3d(0, 2, 0), 0.3, 1.0, 2.5); },
         EllipseTo2d},
        {"open cubic spline",
         [] {
             // The interior knot at 1.5 splits the range 0 to 4 into two spans of unequal width,
             // so a mapping that assumes even spans would show up.
             return MakeSpline(3, {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 0, 0}, {6, 1, 0}},
                               {0, 0, 0, 0, 1.5, 4, 4, 4, 4});
         },
         SplineTo2d},
        {"rational spline, shifted knots",
         [] {
             // The parameter runs from 2 to 5 here, which catches code that takes a spline to
             // start at 0. The unequal weights pull the curve away from its non-rational shape.
             return MakeSpline(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, {2, 2, 2, 3, 5, 5, 5}, {1, 0.5, 2, 1});
         },
         SplineTo2d},
        {"closed spline",
         [] {
             // Closed by its points alone, the first and last both being the origin; the isClosed
             // comparison therefore tests geometry and not a stored flag.
             return MakeSpline(2, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, {0, 0, 0, 1, 2, 3, 3, 3});
         },
         SplineTo2d},
    };
}
}

TEST(AcDbCurve, PointAtParamMatchesThe2dCurve)
{
    for (const Pair& pair : Pairs()) {
        // The host curve must exist first, since the 2D curve is derived from it; both are owned
        // here, so a failed ASSERT that leaves the test early frees them.
        std::unique_ptr<AcDbCurve> host(pair.host());
        std::unique_ptr<AcGeCurve2d> flat(pair.plane(*host));
        double lo = 0.0;
        double hi = 0.0;
        ASSERT_EQ(host->getStartParam(lo), Acad::eOk) << pair.name;
        ASSERT_EQ(host->getEndParam(hi), Acad::eOk) << pair.name;
        AcGeInterval interval;
        flat->getInterval(interval);
        EXPECT_NEAR(interval.lowerBound(), lo, 1e-12) << pair.name;
        EXPECT_NEAR(interval.upperBound(), hi, 1e-12) << pair.name;
        EXPECT_EQ(host->isClosed(), flat->isClosed()) << pair.name;
        // Twenty steps give 21 samples with both ends included, where range checks and closed
        // curves are most likely to go wrong.
        for (int i = 0; i <= 20; ++i) {
            const double t = lo + (hi - lo) * i / 20.0;
            AcGePoint3d p;
            ASSERT_EQ(host->getPointAtParam(t, p), Acad::eOk) << pair.name;
            const AcGePoint2d q = flat->evalPoint(t);
            EXPECT_NEAR(p.x, q.x, 1e-9) << pair.name << " at t = " << t;
            EXPECT_NEAR(p.y, q.y, 1e-9) << pair.name << " at t = " << t;
            double back = 0.0;
            ASSERT_EQ(host->getParamAtPoint(p, back), Acad::eOk) << pair.name << " at t = " << t;
            AcGePoint3d again;
            // The parameter found is judged by the point it leads to, not by comparing it with t.
            // On a closed curve the start and end share one point, so at t = lo an answer of hi is
            // just as right.
            host->getPointAtParam(back, again);
            EXPECT_LT(again.distanceTo(p), 1e-9) << pair.name << " at t = " << t;
            EXPECT_GE(back, lo - 1e-12) << pair.name;
            EXPECT_LE(back, hi + 1e-12) << pair.name;
        }
        double length = 0.0;
        ASSERT_EQ(host->getDistAtParam(hi, length), Acad::eOk) << pair.name;
        // The tolerance scales with the length, as both sides may come from numeric integration
        // and the curves differ in size.
        EXPECT_NEAR(length, flat->length(lo, hi), 1e-7 * length) << pair.name;
        double mid = 0.0;
        // A round trip through the inverse: the parameter at half the length must measure back to
        // half the length. For a spline or an ellipse this is in general not the middle of the
        // parameter range.
        ASSERT_EQ(host->getParamAtDist(length / 2.0, mid), Acad::eOk) << pair.name;
        double half = 0.0;
        host->getDistAtParam(mid, half);
        EXPECT_NEAR(half, length / 2.0, 1e-9 * length) << pair.name;
    }
}

TEST(AcDbCurve, ParamAtPointRejectsPointsOffTheCurve)
{
    for (const Pair& pair : Pairs()) {
        std::unique_ptr<AcDbCurve> host(pair.host());
        double lo = 0.0;
        double hi = 0.0;
        host->getStartParam(lo);
        host->getEndParam(hi);
        AcGePoint3d on;
        AcGeVector3d d;
        // The fraction 0.37 picks a point inside the range, clear of both ends and of the middle,
        // where symmetry could hide an error.
        const double t = lo + 0.37 * (hi - lo);
        host->getPointAtParam(t, on);
        host->getFirstDeriv(t, d);
        // A unit vector in the XY plane at right angles to the tangent. Stepping this way leaves
        // the curve by the full step, whereas a step along the tangent would land almost on it
        // again.
        const AcGeVector3d side = AcGeVector3d::kZAxis.crossProduct(d).normal();
        double param = 0.0;
        // These three calls bracket the tolerance: 1e-11 off still counts as on the curve, 1e-6
        // does not. The last one steps along Z, so a test that compared x and y alone would fail
        // it.
        EXPECT_EQ(host->getParamAtPoint(on + side * 1e-11, param), Acad::eOk) << pair.name;
        EXPECT_EQ(host->getParamAtPoint(on + side * 1e-6, param), Acad::eInvalidInput) << pair.name;
        EXPECT_EQ(host->getParamAtPoint(on + AcGeVector3d::kZAxis * 1e-6, param), Acad::eInvalidInput) << pair.name;
    }
}

TEST(AcDbCurve, SplitPiecesKeepClassOrderAndPoints)
{
    struct Case
    {
        std::string name;
        std::function<AcDbCurve*()> make;
        // Split positions as fractions of the parameter range, in ascending order; they are turned
        // into real parameters once the curve exists.
        std::vector<double> fractions;
        // With every fraction strictly inside the range this is one more than their number, also
        // for closed curves, where the first and last piece are not joined. In the last case just
        // 0.5 lies inside, so five values give two pieces.
        std::size_t pieces;
    };
    const std::vector<Case> cases = {
        {"line", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)); }, {0.2, 0.7}, 3},
        {"arc", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, 5.0, 1.0); }, {0.5}, 2},
        {"circle from start to end", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0); },
         {0.25, 0.5, 0.75}, 4},
        {"closed ellipse", [] { return new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 0.5); },
         {0.1, 0.6}, 3},
        {"spline",
         [] { return MakeSpline(3, {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 0, 0}, {6, 1, 0}}, {0, 0, 0, 0, 1.5, 4, 4, 4, 4}); },
         {0.1, 0.375, 0.9}, 4},
        {"outside values skipped", [] { return new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)); },
         {-0.5, 0.0, 0.5, 1.0, 1.5}, 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<AcDbCurve> curve(c.make());
        // A layer name other than the default shows that the pieces take over the entity's
        // properties and not its geometry alone.
        curve->setLayer(L"Marks");
        double lo = 0.0;
        double hi = 0.0;
        curve->getStartParam(lo);
        curve->getEndParam(hi);
        AcGeDoubleArray params;
        for (double f : c.fractions)
            params.append(lo + (hi - lo) * f);
        AcDbVoidPtrArray pieces;
        ASSERT_EQ(curve->getSplitCurves(params, pieces), Acad::eOk) << c.name;
        ASSERT_EQ(static_cast<std::size_t>(pieces.length()), c.pieces) << c.name;
        // Holds the point where the next piece has to begin: first the start of the whole curve,
        // then the end of each piece in turn.
        AcGePoint3d expectedStart;
        curve->getStartPoint(expectedStart);
        double total = 0.0;
        for (void* item : pieces) {
            // getSplitCurves hands over new objects as untyped pointers, so each is taken into
            // ownership as soon as it is reached.
            std::unique_ptr<AcDbCurve> piece(static_cast<AcDbCurve*>(item));
            // A part of a circle can't be a circle, so arcs are accepted there; for the other
            // classes the piece must have exactly the class of the source.
            const bool sameClass = piece->isA() == curve->isA() ||
                                   (curve->isA() == AcDbCircle::desc() && piece->isA() == AcDbArc::desc());
            EXPECT_TRUE(sameClass) << c.name;
            EXPECT_STREQ(piece->layer(), L"Marks") << c.name;
            AcGePoint3d start;
            piece->getStartPoint(start);
            EXPECT_LT(start.distanceTo(expectedStart), 1e-9) << c.name;
            // Overwrites the expected start with this piece's end, which must come after the
            // comparison above. A gap, an overlap or a piece out of order then fails at the next
            // piece.
            piece->getEndPoint(expectedStart);
            double a = 0.0;
            double b = 0.0;
            piece->getStartParam(a);
            piece->getEndParam(b);
            // Rules out empty pieces, which a split right at an end of the range would leave
            // behind.
            EXPECT_LT(a, b) << c.name;
            double length = 0.0;
            piece->getDistAtParam(b, length);
            total += length;
        }
        AcGePoint3d end;
        curve->getEndPoint(end);
        // After the loop this variable holds the end of the last piece, which has to reach the end
        // of the whole curve.
        EXPECT_LT(expectedStart.distanceTo(end), 1e-9) << c.name;
        double whole = 0.0;
        curve->getDistAtParam(hi, whole);
        // Matching joints alone would not notice a piece that takes another way between the same
        // points, such as the wrong side of a circle; the sum of the lengths does.
        EXPECT_NEAR(total, whole, 1e-8 * whole) << c.name;
    }
}

TEST(AcDbCurve, SplitRefusesDescendingOrEmptyParameters)
{
    // Both 6 and 3 are valid parameters on this line of length 10, so it is their order alone that
    // gets them refused.
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbVoidPtrArray pieces;
    AcGeDoubleArray descending;
    descending.append(6.0);
    descending.append(3.0);
    EXPECT_EQ(line.getSplitCurves(descending, pieces), Acad::eInvalidInput);
    EXPECT_EQ(line.getSplitCurves(AcGeDoubleArray(), pieces), Acad::eInvalidInput);
    // Checked after both calls, so neither refusal may leave a piece in the output array, where
    // nobody would free it.
    EXPECT_TRUE(pieces.isEmpty());
}

TEST(AcDbCurve, ObliqueCircleProjectsToEllipseWithTheRightAxes)
{
    // A circle of radius 2 tilted by 60 degrees about X: seen from above its
    // X extent stays 2 and its Y extent shrinks to 2 cos 60 = 1.
    const double tilt = kPi / 3.0;
    // The normal (0, -sin 60, cos 60) already has unit length. The centre sits at z = 5 so that
    // the projection has to move it as well.
    AcDbCircle circle(AcGePoint3d(1, 1, 5), AcGeVector3d(0, -std::sin(tilt), std::cos(tilt)), 2.0);
    AcDbCurve* projected = nullptr;
    ASSERT_EQ(circle.getOrthoProjectedCurve(AcGePlane::kXYPlane, projected), Acad::eOk);
    std::unique_ptr<AcDbCurve> owner(projected);
    AcDbEllipse* ellipse = AcDbEllipse::cast(projected);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->majorRadius(), 2.0, 1e-12);
    EXPECT_NEAR(ellipse->radiusRatio(), 0.5, 1e-12);
    // The major axis may point along +X or -X, as both describe the same ellipse, so the sign is
    // left out.
    EXPECT_NEAR(std::fabs(ellipse->majorAxis().x), 2.0, 1e-12);
    EXPECT_TRUE(ellipse->normal().isCodirectionalTo(AcGeVector3d::kZAxis));
    EXPECT_NEAR(ellipse->center().z, 0.0, 1e-15);
    EXPECT_TRUE(ellipse->isClosed());
    double area = 0.0;
    ellipse->getArea(area);
    // With half axes 2 and 1 the area is 2 pi, half the 4 pi of the circle, which is the factor
    // cos 60 of the tilt.
    EXPECT_NEAR(area, kPi * 2.0 * 1.0, 1e-9);
}

TEST(AcDbCurve, ProjectionKeepsLinesArcsAndSplineWeights)
{
    // The plane z = 1 with its normal pointing down. Its height shows up in the z of the projected
    // points and its normal in the direction of the arc.
    const AcGePlane tilted(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, -1));
    AcDbArc arc(AcGePoint3d(0, 0, 3), 1.0, 0.0, kPi / 2.0);
    AcDbCurve* projected = nullptr;
    ASSERT_EQ(arc.getOrthoProjectedCurve(tilted, projected), Acad::eOk);
    std::unique_ptr<AcDbCurve> arcImage(projected);
    ASSERT_EQ(projected->isA(), AcDbArc::desc());
    // Seen from below the quarter runs the other way: same points, the
    // normal of the target plane.
    AcGePoint3d a;
    AcGePoint3d b;
    projected->getStartPoint(a);
    projected->getEndPoint(b);
    // The source runs from (1,0,3) to (0,1,3). Its image starts above the source's end and
    // finishes at its start, both moved to z = 1.
    EXPECT_LT(a.distanceTo(AcGePoint3d(0, 1, 1)), 1e-12);
    EXPECT_LT(b.distanceTo(AcGePoint3d(1, 0, 1)), 1e-12);
    EXPECT_TRUE(AcDbArc::cast(projected)->normal().isCodirectionalTo(AcGeVector3d(0, 0, -1)));

    // A line along the projection direction shrinks to a point, and the circle below, seen from
    // its edge, to a segment walked twice. Both must report degenerate geometry and not return a
    // curve.
    AcDbLine line(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 7));
    EXPECT_EQ(line.getOrthoProjectedCurve(AcGePlane::kXYPlane, projected), Acad::eDegenerateGeometry);
    AcDbCircle edgeOn(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, 1.0);
    EXPECT_EQ(edgeOn.getOrthoProjectedCurve(AcGePlane::kXYPlane, projected), Acad::eDegenerateGeometry);

    std::unique_ptr<AcDbSpline> spline(
        MakeSpline(2, {{0, 0, 1}, {1, 1, 2}, {2, 0, 3}, {3, 1, 4}}, {0, 0, 0, 1, 2, 2, 2}, {1, 3, 0.5, 1}));
    ASSERT_EQ(spline->getOrthoProjectedCurve(AcGePlane::kXYPlane, projected), Acad::eOk);
    std::unique_ptr<AcDbCurve> splineImage(projected);
    const auto* flat = AcDbSpline::cast(projected);
    ASSERT_NE(flat, nullptr);
    ASSERT_TRUE(flat->isRational());
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    AcGePoint3dArray points;
    AcGeDoubleArray knots;
    AcGeDoubleArray weights;
    double t1 = 0.0;
    double t2 = 0.0;
    flat->getNurbsData(degree, rational, closed, periodic, points, knots, weights, t1, t2);
    // A parallel projection moves the control points but leaves the weights alone, so 3 must come
    // back exactly. The last point drops from z = 4 to 0.
    EXPECT_EQ(weights[1], 3.0);
    EXPECT_EQ(points[3].z, 0.0);
}

TEST(AcDbCurve, ArcRewrittenForMinusZKeepsItsGeometry)
{
    // The engine's rewrite of an arc with normal -Z: start 3pi - e, end
    // 3pi - s, each reduced by 2pi, normal +Z.
    AcDbArc before(AcGePoint3d(2, 3, 0), AcGeVector3d(0, 0, -1), 1.5, 0.5, 1.5);
    // With normal -Z the arc's own X axis points to world -X, so its angle a appears as pi - a.
    // The angles 0.5 to 1.5 therefore become about 1.64 to 2.64, and the sweep of 1 is kept.
    AcDbArc after(AcGePoint3d(2, 3, 0), AcGeVector3d::kZAxis, 1.5, 3 * kPi - 1.5 - 2 * kPi, 3 * kPi - 0.5 - 2 * kPi);
    AcGePoint3d s1;
    AcGePoint3d e1;
    AcGePoint3d s2;
    AcGePoint3d e2;
    before.getStartPoint(s1);
    before.getEndPoint(e1);
    after.getStartPoint(s2);
    after.getEndPoint(e2);
    // The start of one arc is compared with the end of the other, because the new normal reverses
    // the direction of travel.
    EXPECT_LT(s1.distanceTo(e2), 1e-12);
    EXPECT_LT(e1.distanceTo(s2), 1e-12);
    AcGePoint3d mid;
    // Equal ends would also fit the complementary arc. The middle, at angle 1.0 and thus pi - 1 or
    // about 2.14 after the rewrite, proves that the same side is covered.
    before.getPointAtParam(1.0, mid);
    double param = 0.0;
    EXPECT_EQ(after.getParamAtPoint(mid, param), Acad::eOk);
}

TEST(AcDbCurve, PlaneQueries)
{
    AcGePlane plane;
    // Starts out as a value the line must not report, so the first check fails if the call leaves
    // it untouched.
    AcDb::Planarity planarity = AcDb::kPlanar;
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(line.getPlane(plane, planarity), Acad::eOk);
    EXPECT_EQ(planarity, AcDb::kLinear);
    // All control points share z = 2, so the spline is planar without lying in the XY plane
    // itself.
    std::unique_ptr<AcDbSpline> flat(MakeSpline(2, {{0, 0, 2}, {1, 1, 2}, {2, 0, 2}}, {0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(flat->getPlane(plane, planarity), Acad::eOk);
    EXPECT_EQ(planarity, AcDb::kPlanar);
    EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kZAxis));
    // Three of the points lie at z = 0 and the third one at z = 1, so no plane holds all four. The
    // call still succeeds, and the answer is read from planarity and not from the status.
    std::unique_ptr<AcDbSpline> twisted(
        MakeSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}}, {0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(twisted->getPlane(plane, planarity), Acad::eOk);
    EXPECT_EQ(planarity, AcDb::kNonPlanar);
    // Control points in one line make this spline linear, although it has a bend point in its
    // knots and is not an AcDbLine.
    std::unique_ptr<AcDbSpline> straight(MakeSpline(1, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 0, 1, 2, 2}));
    EXPECT_EQ(straight->getPlane(plane, planarity), Acad::eOk);
    EXPECT_EQ(planarity, AcDb::kLinear);
}

TEST(AcDbCurve, DegenerateCurvesGiveFiniteAnswers)
{
    // Start and end coincide, so a parameter found by dividing by the length would be 0/0. The
    // expected answer is exactly 0.
    AcDbLine point(AcGePoint3d(1, 1, 0), AcGePoint3d(1, 1, 0));
    AcGePoint3d p;
    double param = 0.0;
    EXPECT_EQ(point.getPointAtParam(0.0, p), Acad::eOk);
    EXPECT_EQ(point.getParamAtPoint(AcGePoint3d(1, 1, 0), param), Acad::eOk);
    EXPECT_EQ(param, 0.0);
    AcDbArc tiny(AcGePoint3d(0, 0, 0), 0.0, 0.0, 1.0);
    // Set to -1 so that the zero expected below must really have been written. A sweep of 1 at
    // radius 0 has length 0, and so a distance of 0.5 lies beyond the end.
    double length = -1.0;
    EXPECT_EQ(tiny.getDistAtParam(1.0, length), Acad::eOk);
    EXPECT_EQ(length, 0.0);
    EXPECT_NE(tiny.getParamAtDist(0.5, param), Acad::eOk);
    // Degree 3 needs at least four control points, and two points would call for six knots, not
    // three. Such data must leave a null spline whose queries fail.
    std::unique_ptr<AcDbSpline> bad(MakeSpline(3, {{0, 0, 0}, {1, 1, 0}}, {0, 1, 2}));
    EXPECT_TRUE(bad->isNull());
    EXPECT_NE(bad->getStartParam(param), Acad::eOk);
}

// Site plans lie 10^5 to 10^9 from the origin.  A spline's derivative, its
// length and the parameter at a distance are those of the same spline at the
// origin, to the last digits its coordinates carry; the 2D curve the engine
// builds from it agrees as well.
TEST(AcDbCurve, SplineMeasuresDoNotDependOnWhereTheSplineLies)
{
    const std::vector<AcGePoint3d> shape = {{0, 0, 0}, {5, 8, 0}, {10, 0, 0}, {14, 3, 0}, {17, -2, 0}};
    const std::vector<double> knots = {0, 0, 0, 1, 2.5, 4, 4, 4};
    // Moves x up and y down by the same offset. The shape's coordinates are whole numbers, so even
    // at 1e9 the sums are exact in a double and the differences between control points stay the
    // same; fractional coordinates would lose digits here.
    const auto moved = [&](double offset) {
        std::vector<AcGePoint3d> points;
        for (const AcGePoint3d& p : shape)
            points.emplace_back(p.x + offset, p.y - offset, 0.0);
        return std::unique_ptr<AcDbSpline>(MakeSpline(2, points, knots, {1, 2, 1, 0.5, 1}));
    };
    const std::unique_ptr<AcDbSpline> home = moved(0.0);
    double length = 0.0;
    ASSERT_EQ(home->getDistAtParam(4.0, length), Acad::eOk);
    std::unique_ptr<AcGeCurve2d> home2d(SplineTo2d(*home));
    for (double offset : {1e4, 1e6, 1e9}) {
        const std::unique_ptr<AcDbSpline> far = moved(offset);
        // The coordinates themselves carry no more than this.
        const double carried = 4.0 * 2.2e-16 * offset;
        double farLength = 0.0;
        ASSERT_EQ(far->getDistAtParam(4.0, farLength), Acad::eOk);
        // The allowance grows with the offset: about 8.8e-12 at 1e4 and 8.8e-7 at 1e9. The
        // relative part covers the integration itself.
        EXPECT_NEAR(farLength, length, 1e-12 * length + carried) << offset;
        for (double t : {0.3, 1.0, 2.2, 3.9}) {
            AcGeVector3d d;
            AcGeVector3d farD;
            home->getFirstDeriv(t, d);
            far->getFirstDeriv(t, farD);
            // No allowance for the offset is made here, so a derivative that subtracts large,
            // rounded products of the coordinates fails at 1e9.
            EXPECT_NEAR((farD - d).length(), 0.0, 1e-12 * d.length()) << offset << " at " << t;
            double param = 0.0;
            double farParam = 0.0;
            // Here t serves as a share of the length: with a range of 0 to 4, t = 1.0 asks for the
            // point a quarter of the way along.
            ASSERT_EQ(home->getParamAtDist(length * t / 4.0, param), Acad::eOk);
            ASSERT_EQ(far->getParamAtDist(length * t / 4.0, farParam), Acad::eOk);
            EXPECT_NEAR(farParam, param, 1e-10 + carried) << offset << " at " << t;
            double back = 0.0;
            far->getDistAtParam(farParam, back);
            EXPECT_NEAR(back, length * t / 4.0, 1e-11 * length + carried) << offset << " at " << t;
        }
        std::unique_ptr<AcGeCurve2d> far2d(SplineTo2d(*far));
        for (double t : {0.3, 2.2}) {
            AcGeVector2dArray d;
            AcGeVector2dArray farD;
            // The array receives derivatives only, so d[0] is the first derivative; the point
            // itself is the return value, which would differ by the offset.
            home2d->evalPoint(t, 1, d);
            far2d->evalPoint(t, 1, farD);
            EXPECT_NEAR((farD[0] - d[0]).length(), 0.0, 1e-12 * d[0].length()) << offset << " at " << t;
        }
        EXPECT_NEAR(far2d->length(0.0, 4.0), home2d->length(0.0, 4.0), 1e-12 * length + carried) << offset;
    }
}

// Control points that repeat (A, A, B, B, B, B, C, C, C, C) stop the curve at
// each repeated point: its speed falls to zero there.  Length and the
// parameter at a distance still come out: the polygon A B C, walked once.
TEST(AcDbCurve, SplineWithRepeatedControlPointsIsMeasured)
{
    // In this cubic the span from 2 to 3 is governed by the four copies of B and the span from 6
    // to 7 by the four copies of C, so the curve stands still over whole ranges and not just at
    // single parameters.
    std::unique_ptr<AcDbSpline> spline(MakeSpline(
        3, {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}},
        {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7}));
    double length = 0.0;
    ASSERT_EQ(spline->getDistAtParam(7.0, length), Acad::eOk);
    EXPECT_NEAR(length, 10.0, 1e-9);
    // At 5.0 any parameter from 2 to 3 is a right answer, so the result is checked through the
    // distance it measures back to and not against a fixed parameter.
    for (double dist : {0.0, 2.5, 5.0, 7.5, 10.0}) {
        double param = 0.0;
        ASSERT_EQ(spline->getParamAtDist(dist, param), Acad::eOk) << dist;
        double back = 0.0;
        spline->getDistAtParam(param, back);
        EXPECT_NEAR(back, dist, 1e-9) << dist;
    }
}

// A spline keeps the lengths of its spans between queries; whatever changes
// its geometry (new data, a transformation, a projection into a copy) makes
// it measure again.
TEST(AcDbCurve, SplineLengthFollowsEveryChangeOfItsGeometry)
{
    std::unique_ptr<AcDbSpline> spline(MakeSpline(2, {{0, 0, 0}, {5, 8, 0}, {10, 0, 0}}, {0, 0, 0, 1, 1, 1}));
    double length = 0.0;
    // Measuring before the change is essential: it fills the kept span lengths, which the scaling
    // then has to discard.
    ASSERT_EQ(spline->getDistAtParam(1.0, length), Acad::eOk);
    ASSERT_EQ(spline->transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    double scaled = 0.0;
    spline->getDistAtParam(1.0, scaled);
    EXPECT_NEAR(scaled, 2.0 * length, 1e-12 * length);
    double param = 0.0;
    // The inverse query has to use the new lengths too. The old full length is now half of the
    // curve, so a stale table would answer with the end parameter and measure back to twice the
    // distance.
    spline->getParamAtDist(length, param);
    double back = 0.0;
    spline->getDistAtParam(param, back);
    EXPECT_NEAR(back, length, 1e-10 * length);

    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(10, 0, 0));
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 1.0, 1.0})
        knots.append(k);
    // Replaces degree, points and knots together, but the range stays 0 to 1, so the same query
    // now has to give the straight distance of 10.
    ASSERT_EQ(spline->setNurbsData(1, false, false, false, points, knots, AcGeDoubleArray()), Acad::eOk);
    double straight = 0.0;
    spline->getDistAtParam(1.0, straight);
    EXPECT_NEAR(straight, 10.0, 1e-12);

    // Projected onto the XY plane, the tilted line keeps its x extent.
    std::unique_ptr<AcDbSpline> tilted(MakeSpline(1, {{0, 0, 0}, {3, 0, 4}}, {0, 0, 1, 1}));
    double full = 0.0;
    // The 3-4-5 line is measured before it is projected, so that lengths already kept in the
    // source would show up as 5 in the copy, where 3 is expected.
    tilted->getDistAtParam(1.0, full);
    EXPECT_NEAR(full, 5.0, 1e-12);
    AcDbCurve* projected = nullptr;
    ASSERT_EQ(tilted->getOrthoProjectedCurve(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis), projected),
              Acad::eOk);
    std::unique_ptr<AcDbCurve> flat(projected);
    double flatLength = 0.0;
    flat->getDistAtParam(1.0, flatLength);
    EXPECT_NEAR(flatLength, 3.0, 1e-12);
}

// An ellipse a millionth as wide as it is long (found by the fuzzer, where
// its length took half a minute): its speed turns within a millionth of its
// parameter at both ends, and the length still comes out as the closed form
// 4 a E(e), at once.
TEST(AcDbCurve, FlatEllipseLengthIsItsClosedForm)
{
    for (double ratio : {1e-6, 1e-3, 0.4}) {
        AcDbEllipse ellipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(5, 0, 0), ratio);
        double end = 0.0;
        ASSERT_EQ(ellipse.getEndParam(end), Acad::eOk);
        double length = 0.0;
        ASSERT_EQ(ellipse.getDistAtParam(end, length), Acad::eOk);
        // ellint_2 takes the eccentricity e = sqrt(1 - ratio^2) itself, not its square. For the
        // ratio 1e-6 e is almost 1 and E(e) almost 1, so the length is close to 20, the major axis
        // walked there and back.
        const double expected = 4.0 * 5.0 * boost::math::ellint_2(std::sqrt(1.0 - ratio * ratio));
        EXPECT_NEAR(length, expected, 1e-9 * expected) << ratio;
    }
}

namespace
{
// A spline that counts the derivatives its measures ask for.
class CountedSpline : public AcDbSpline
{
public:
    using AcDbSpline::AcDbSpline;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override
    {
        // Counting works through the virtual call: the base class's measuring code lands here for
        // each derivative it asks of this object, and the value returned is unchanged.
        ++evaluations;
        return AcDbSpline::getFirstDeriv(param, deriv);
    }
    // Mutable because the queries are const. It is a running total that nothing resets, so it has
    // to be read right after the query of interest.
    mutable long evaluations = 0;
};
}

// A zigzag cubic of a hundred spans, its knots 0 to 100 times a scale (a
// spline read from fit points has its knots over [0, 1]): the same curve
// whatever the scale, so the same length and the same point half-way.  The
// length's quadrature weighed its rule's error on [-1, 1] against a
// tolerance in the length's units, so spans a hundredth wide split until
// the splits ran out (about 30,000 derivatives a span) where spans a
// hundred wide settled at once; it now does the same work at every scale.
TEST(AcDbCurve, SplineLengthWorkDoesNotDependOnTheParameterScale)
{
    const int spans = 100;
    AcGePoint3dArray points;
    // A cubic with 100 spans needs 103 control points, and their y alternates between -1 and 1 to
    // keep the speed changing in each span.
    for (int i = 0; i < spans + 3; ++i)
        points.append(AcGePoint3d(0.7 * i, i % 2 == 0 ? -1.0 : 1.0, 0.0));
    double reference = 0.0;
    AcGePoint3d referenceMiddle;
    long referenceEvaluations = 0;
    for (double scale : {100.0, 1.0, 0.01, 1e-4}) {
        AcGeDoubleArray knots;
        // Yields 107 knots, which is 103 + 3 + 1. The clamp makes the first four 0 and the last
        // four 100 before scaling, with steps of one between: k = 4 gives 1 and k = 102 gives 99.
        for (int k = 0; k < spans + 7; ++k)
            knots.append(scale * std::min(std::max(k - 3, 0), spans));
        // A new spline for each scale starts with a count of zero and no kept lengths, so the
        // counts can be compared.
        const CountedSpline spline(3, false, false, false, points, knots, AcGeDoubleArray());
        double length = 0.0;
        ASSERT_EQ(spline.getDistAtParam(scale * spans, length), Acad::eOk) << scale;
        // Copied before the half-way query below, whose own derivatives would otherwise be added
        // to the cost of the length.
        const long evaluations = spline.evaluations;
        AcGePoint3d middle;
        ASSERT_EQ(spline.getPointAtDist(0.5 * length, middle), Acad::eOk) << scale;
        // Zero marks the first pass, so the scale 100 supplies the reference for the rest. Its own
        // work is bounded by 15 * 32 * 100 = 48,000 derivatives; without that limit, equally bad
        // work at all scales would pass.
        if (referenceEvaluations == 0) {
            reference = length;
            referenceMiddle = middle;
            referenceEvaluations = evaluations;
            // Far from the split cap: a few dozen rules a span at most.
            EXPECT_LT(referenceEvaluations, 15 * 32 * spans);
            continue;
        }
        EXPECT_NEAR(length, reference, 1e-12 * reference) << scale;
        EXPECT_LE(middle.distanceTo(referenceMiddle), 1e-9 * reference) << scale;
        // Allows a tenth more work for rounding in the scaled knots. Fewer derivatives than the
        // reference are accepted.
        EXPECT_LE(evaluations, referenceEvaluations + referenceEvaluations / 10) << scale;
    }
}
