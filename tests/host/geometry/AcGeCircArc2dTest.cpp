/*
 * Checks circular arcs whose parameter is the angle in radians, measured along the direction of
 * travel from a reference vector. Arcs are built from angles, three points or a bulge, and then
 * evaluated, searched, split, reversed and transformed. Most checks go back to points on the arc,
 * because the same curve can be described by different angles. Bad input must give an error code
 * and leave an arc that still answers with finite values.
 */
#include "host/geometry/AcGeCircArc2d.h"

#include "host/geometry/AcGeMatrix2d.h"
#include "host/geometry/AcGeParam.h"
#include "tests/host/geometry/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using AcGeParam::kPi;
using AcGeParam::kTwoPi;
using geotest::intervalOf;
using geotest::str;

namespace
{
// The signed area swept from the center, positive for counter-clockwise
// travel from start to end.
double sweepSign(const AcGeCircArc2d& a)
{
    // The cross product of the radii to the start and to the middle of the sweep. Its sign gives
    // the direction as long as half the sweep is below pi; the end point would fail for a half
    // circle, where the product is zero.
    const AcGeInterval i = intervalOf(a);
    const AcGeVector2d u = a.evalPoint(i.lowerBound()) - a.center();
    const AcGeVector2d v = a.evalPoint(0.5 * (i.lowerBound() + i.upperBound())) - a.center();
    return u.x * v.y - u.y * v.x;
}
}

TEST(AcGeCircArc2d, ParameterIsTheAngleAndTheEndGetsATurnWhenNotAboveTheStart)
{
    struct Case
    {
        double start;
        double end;
        double expectedEnd;
    };
    // An end at or below the start gets one full turn: 0.7168 becomes about 7.0, and -1.0 after a
    // start of 2.0 becomes about 5.28. Equal angles therefore mean a whole circle, not an empty
    // arc.
    const Case cases[] = {
        {0.0, kPi, kPi}, {5.5, 7.0, 7.0}, {5.5, 0.7168, 0.7168 + kTwoPi}, {1.0, 1.0, 1.0 + kTwoPi}, {2.0, -1.0, -1.0 + kTwoPi},
    };
    for (const Case& c : cases)
    {
        const AcGeCircArc2d a(AcGePoint2d(1, 2), 3.0, c.start, c.end);
        EXPECT_EQ(a.startAng(), c.start);
        EXPECT_DOUBLE_EQ(a.endAng(), c.expectedEnd) << c.start << " -> " << c.end;
        EXPECT_DOUBLE_EQ(intervalOf(a).upperBound(), c.expectedEnd);
        EXPECT_DOUBLE_EQ(a.length(a.startAng(), a.endAng()), 3.0 * (c.expectedEnd - c.start));
        const AcGePoint2d s = a.startPoint();
        EXPECT_NEAR(s.x, 1 + 3 * std::cos(c.start), 1e-12);
        EXPECT_NEAR(s.y, 2 + 3 * std::sin(c.start), 1e-12);
    }
    const AcGeCircArc2d circle(AcGePoint2d(0, 0), 2.0);
    EXPECT_EQ(intervalOf(circle).lowerBound(), 0.0);
    EXPECT_DOUBLE_EQ(intervalOf(circle).upperBound(), kTwoPi);
    EXPECT_TRUE(circle.isClosed());
}

TEST(AcGeCircArc2d, ParamOfMapsIntoTheTurnFromTheStart)
{
    const AcGeCircArc2d a(AcGePoint2d(0, 0), 1.0, 5.5, 7.0);
    // The values past 2pi matter most: the point at 7.0 has the plain angle 0.717 and needs a turn
    // added to come back as 7.0.
    for (double t : {5.5, 6.0, 2 * kPi, 6.5, 7.0})
        EXPECT_NEAR(a.paramOf(a.evalPoint(t)), t, 1e-12) << t;
    // A hair before the start is the start, not a turn later.
    const AcGePoint2d before = AcGePoint2d(std::cos(5.5 - 1e-12), std::sin(5.5 - 1e-12));
    EXPECT_DOUBLE_EQ(a.paramOf(before), 5.5);
    // Off the arc, the angle still lies in [5.5, 5.5 + 2pi).
    const double off = a.paramOf(AcGePoint2d(-1, 0));
    // The plain angle is pi, below the start of 5.5, so a turn is added and the result is about
    // 9.42.
    EXPECT_NEAR(off, kPi + kTwoPi, 1e-12);
    EXPECT_FALSE(a.isOn(AcGePoint2d(-1, 0)));
    EXPECT_TRUE(a.isOn(AcGePoint2d(1, 0)));
}

TEST(AcGeCircArc2d, ThreePointArcFollowsThePointOrder)
{
    struct Case
    {
        AcGePoint2d p1, p2, p3;
        bool clockwise;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, {-1, 0}, false},
        {{-1, 0}, {0, 1}, {1, 0}, true},
        {{0, -1}, {1, 0}, {0, 1}, false},
        {{3, 2}, {2, 3}, {1, 2}, false},
    };
    for (const Case& c : cases)
    {
        // Starts as a failure, so the check for kOk proves that set() writes the status.
        AcGe::ErrorCondition error = AcGe::kDegenerateGeometry;
        AcGeCircArc2d a;
        a.set(c.p1, c.p2, c.p3, error);
        EXPECT_EQ(error, AcGe::kOk);
        EXPECT_EQ(a.isClockWise(), c.clockwise) << str(c.p1);
        EXPECT_TRUE(a.startPoint().isEqualTo(c.p1)) << str(a.startPoint());
        EXPECT_TRUE(a.endPoint().isEqualTo(c.p3)) << str(a.endPoint());
        EXPECT_TRUE(a.isOn(c.p2));
        EXPECT_NEAR(a.radius(), 1.0, 1e-12);
    }
}

TEST(AcGeCircArc2d, BulgeArcIsCounterClockwiseForAPositiveBulge)
{
    struct Case
    {
        double bulge;
        double radius;
        double sweep;
    };
    // The bulge is the tangent of a quarter of the sweep, and the radius is chord * (1 + b * b) /
    // (4 * |b|). With the chord of 2 and b = -2 that is 2 * 5 / 8 = 1.25, with a sweep of 4 *
    // atan(2), about 4.43; the sign only sets the direction.
    const Case cases[] = {{1.0, 1.0, kPi}, {-1.0, 1.0, kPi}, {std::tan(kPi / 8), std::sqrt(2.0), kPi / 2},
                          {-2.0, 1.25, 4 * std::atan(2.0)}};
    const AcGePoint2d s(1, 0);
    const AcGePoint2d e(-1, 0);
    for (const Case& c : cases)
    {
        const AcGeCircArc2d a(s, e, c.bulge);
        EXPECT_EQ(a.isClockWise(), c.bulge < 0) << c.bulge;
        EXPECT_NEAR(a.radius(), c.radius, 1e-12) << c.bulge;
        EXPECT_NEAR(a.endAng() - a.startAng(), c.sweep, 1e-12);
        EXPECT_TRUE(a.startPoint().isEqualTo(s)) << str(a.startPoint());
        EXPECT_TRUE(a.endPoint().isEqualTo(e)) << str(a.endPoint());
        EXPECT_EQ(sweepSign(a) > 0, c.bulge > 0 && c.sweep < 2 * kPi) << c.bulge;
    }
    // Counter-clockwise from (1, 0) to (-1, 0) about the origin passes (0, 1).
    EXPECT_TRUE(AcGeCircArc2d(s, e, 1.0).isOn(AcGePoint2d(0, 1)));
    EXPECT_TRUE(AcGeCircArc2d(s, e, -1.0).isOn(AcGePoint2d(0, -1)));
}

TEST(AcGeCircArc2d, DegenerateInputGivesAStatusAndFiniteResults)
{
    AcGe::ErrorCondition error = AcGe::kOk;
    AcGeCircArc2d a;
    a.set(AcGePoint2d(0, 0), AcGePoint2d(1, 1), AcGePoint2d(2, 2), error);
    EXPECT_EQ(error, AcGe::kLinearlyDependentArg1Arg2Arg3);
    // Points on one line have no circle through them, and the arc is left with radius zero.
    EXPECT_EQ(a.radius(), 0.0);
    a.set(AcGePoint2d(0, 0), AcGePoint2d(1, 0), 0.0, error);
    EXPECT_EQ(error, AcGe::kDegenerateGeometry);
    a.set(AcGePoint2d(3, 3), AcGePoint2d(3, 3), 0.5, error);
    EXPECT_EQ(error, AcGe::kDegenerateGeometry);
    EXPECT_TRUE(std::isfinite(a.paramOf(AcGePoint2d(1, 1))));
    // With both ends at (3, 3) the arc shrinks to that point, so it is the closest one to
    // anything.
    EXPECT_TRUE(a.closestPointTo(AcGePoint2d(1, 1)).isEqualTo(AcGePoint2d(3, 3)));
    EXPECT_EQ(a.length(0, 1), 0.0);

    // The radius vanishes when added to coordinates of 1e9, so the angle cannot be worked out by
    // way of points on the arc.
    const AcGeCircArc2d tiny(AcGePoint2d(1e9, -1e9), 1e-300);
    EXPECT_TRUE(std::isfinite(tiny.paramOf(AcGePoint2d(0, 0))));
    const AcGeCircArc2d far(AcGePoint2d(1e9, 1e9), 5.0, 0.0, kPi);
    // Neighbouring doubles near 1e9 are about 1.2e-7 apart, so this check allows more than the
    // 1e-12 used elsewhere.
    EXPECT_NEAR(far.paramOf(AcGePoint2d(1e9, 1e9 + 5)), kPi / 2, 1e-7);
}

TEST(AcGeCircArc2d, ClosestPointIsOnTheSweepOrAnEnd)
{
    const AcGeCircArc2d a(AcGePoint2d(0, 0), 2.0, 0.0, kPi / 2);
    struct Case
    {
        AcGePoint2d p;
        AcGePoint2d expected;
    };
    // Points within the quarter turn project along the radius. Outside it the nearer end wins:
    // (-1, -0.1) is about 2.33 from (0, 2) but 3.0 from (2, 0). The center is equally far from the
    // whole arc and gets the start point.
    const Case cases[] = {
        {{3, 3}, {std::sqrt(2.0), std::sqrt(2.0)}}, {{1, 1}, {std::sqrt(2.0), std::sqrt(2.0)}},
        {{-1, -0.1}, {0, 2}}, {{0.1, -1}, {2, 0}}, {{0, 0}, {2, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(a.closestPointTo(c.p).isEqualTo(c.expected)) << str(c.p) << " -> " << str(a.closestPointTo(c.p));
        geotest::expectClosestIsLocalMinimum(a, c.p);
    }
}

TEST(AcGeCircArc2d, SplitReverseAndBoundBlock)
{
    const AcGeCircArc2d a(AcGePoint2d(1, 1), 2.0, 5.5, 7.0);
    geotest::expectSplitMatches(a, 6.5);
    geotest::expectSplitMatches(AcGeCircArc2d(AcGePoint2d(0, 0), 1.0), 0.5);

    AcGeCircArc2d r(a);
    // Reversing swaps the ends and flips the direction but must keep the same points, hence the
    // checks of length and of an inner point.
    r.reverseParam();
    EXPECT_TRUE(r.startPoint().isEqualTo(a.endPoint()));
    EXPECT_TRUE(r.endPoint().isEqualTo(a.startPoint()));
    EXPECT_NE(r.isClockWise(), a.isClockWise());
    EXPECT_DOUBLE_EQ(r.length(r.startAng(), r.endAng()), a.length(a.startAng(), a.endAng()));
    EXPECT_TRUE(r.isOn(a.evalPoint(6.0)));

    // The sweep passes angle 2pi: the box reaches x = 1 + 2.
    const AcGeBoundBlock2d box = a.boundBlock();
    EXPECT_NEAR(box.maxPoint().x, 3.0, 1e-12);
    // The top and bottom of the circle, at 5pi/2 and 3pi/2, lie outside 5.5 to 7.0, so the ends
    // give the y limits.
    EXPECT_NEAR(box.minPoint().y, 1 + 2 * std::sin(5.5), 1e-12);
    EXPECT_NEAR(box.maxPoint().y, 1 + 2 * std::sin(7.0), 1e-12);
}

TEST(AcGeCircArc2d, TransformByMovesEveryPointAndMirrorsTurnTheDirection)
{
    const AcGeCircArc2d a(AcGePoint2d(1, 0), 1.5, 0.5, 2.0);
    AcGeMatrix2d mirror;
    // Flips y and shifts x by 2, which makes the determinant -1.
    mirror.setCoordSystem(AcGePoint2d(2, 0), AcGeVector2d(1, 0), AcGeVector2d(0, -1));
    const AcGeMatrix2d matrices[] = {AcGeMatrix2d::rotation(0.7, AcGePoint2d(3, 1)),
                                     AcGeMatrix2d::scaling(2.5, AcGePoint2d(-1, 0)), mirror,
                                     AcGeMatrix2d::translation(AcGeVector2d(5, -2)) * mirror};
    for (const AcGeMatrix2d& m : matrices)
    {
        AcGeCircArc2d b(a);
        b.transformBy(m);
        // Each point must keep its parameter through the transform, not just stay on the same
        // curve.
        for (double t : {0.5, 1.0, 2.0})
            EXPECT_TRUE(b.evalPoint(t).isEqualTo(m * a.evalPoint(t))) << t;
        // The source arc runs counter-clockwise, so the result is clockwise exactly when the
        // matrix mirrors.
        EXPECT_EQ(b.isClockWise(), m.det() < 0);
    }
}

TEST(AcGeCircArc2d, DerivativesAreTheRadiusTurned)
{
    // The clockwise arc is (2 cos t, -2 sin t). At pi/2 the point is (0, -2), the first derivative
    // (-2, 0) and the second (0, 2).
    const AcGeCircArc2d a(AcGePoint2d(0, 0), 2.0, 0.0, kPi, AcGeVector2d::kXAxis, true);
    AcGeVector2dArray d;
    a.evalPoint(kPi / 2, 2, d);
    // The array holds only derivatives, the first at index 0; the point itself is the return
    // value.
    ASSERT_EQ(d.length(), 2);
    EXPECT_TRUE(d[0].isEqualTo(AcGeVector2d(-2, 0)));
    EXPECT_TRUE(d[1].isEqualTo(AcGeVector2d(0, 2)));
    EXPECT_TRUE(a.evalPoint(kPi / 2).isEqualTo(AcGePoint2d(0, -2)));
}
