/*
 * Checks a 2D spline curve against shapes whose answers are known in advance, or against the curve
 * itself by another route. Most tests take a sample from geotest: an open cubic over [0, 3], a
 * rational circle over [0, 4] or a periodic figure eight over [0, 4]; the rest build knots and
 * points by hand. Splits, inverses and closing are then cross-checked through evalPoint and
 * length, so a fault in those two tends to fail several tests at once. No test relies on another
 * having run.
 */
#include "host/geometry/AcGeNurbCurve2d.h"

#include "host/geometry/AcGeMatrix2d.h"
#include "host/geometry/AcGeParam.h"
#include "tests/host/geometry/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using AcGeParam::kTwoPi;
using geotest::intervalOf;
using geotest::str;

TEST(AcGeNurbCurve2d, RationalQuadraticCircleEvaluatesOnTheCircle)
{
    const AcGePoint2d c(1, -2);
    const AcGeNurbCurve2d n = geotest::nurbsCircle(c, 3.0);
    EXPECT_TRUE(n.isRational());
    EXPECT_EQ(n.degree(), 2);
    EXPECT_EQ(n.numControlPoints(), 9);
    EXPECT_TRUE(n.isClosed());
    for (int k = 0; k <= 40; ++k)
    {
        // Steps of 0.1 land on the joints between the quarters at 1, 2 and 3 as well as on both
        // ends.
        const double t = 4.0 * k / 40;
        EXPECT_NEAR(n.evalPoint(t).distanceTo(c), 3.0, 1e-12) << t;
        // The first derivative is tangent: perpendicular to the radius.
        AcGeVector2dArray d;
        const AcGePoint2d p = n.evalPoint(t, 2, d);
        // Dividing by the derivative's length leaves the projection of the radius on the unit
        // tangent, which is a distance, so the bound does not depend on how fast the parameter
        // runs.
        EXPECT_NEAR(d[0].dotProduct(p - c) / d[0].length(), 0.0, 1e-11) << t;
    }
    EXPECT_NEAR(n.length(0.0, 4.0), 3.0 * kTwoPi, 1e-9);
    // One unit of parameter covers a quarter turn: 3 * 2 pi / 4, about 4.712.
    EXPECT_NEAR(n.length(1.0, 2.0), 3.0 * kTwoPi / 4, 1e-9);
}

TEST(AcGeNurbCurve2d, DerivativesMatchDifferences)
{
    const AcGeNurbCurve2d curves[] = {geotest::openCubic(), geotest::nurbsCircle(AcGePoint2d(0, 0), 1.0)};
    for (const AcGeNurbCurve2d& n : curves)
        for (double t : {0.3, 1.7, 2.2, 2.9})
        {
            AcGeVector2dArray d;
            n.evalPoint(t, 2, d);
            const double h = 1e-5;
            AcGeVector2dArray dp;
            AcGeVector2dArray dm;
            const AcGeVector2d first = (n.evalPoint(t + h) - n.evalPoint(t - h)) / (2 * h);
            n.evalPoint(t + h, 1, dp);
            n.evalPoint(t - h, 1, dm);
            // Differenced from first derivatives, not from points: rounding near 1e-16 divided by
            // h squared, 1e-10, would leave an error near 1e-6, while one division by 2h keeps it
            // near 1e-11.
            const AcGeVector2d second = (dp[0] - dm[0]) / (2 * h);
            EXPECT_LE((d[0] - first).length(), 1e-7 * (1 + first.length())) << t;
            EXPECT_LE((d[1] - second).length(), 1e-5 * (1 + second.length())) << t;
        }
}

TEST(AcGeNurbCurve2d, DomainRunsFromKnotDegreeToKnotN)
{
    AcGePoint2dArray pts;
    for (int i = 0; i < 5; ++i)
        pts.append(AcGePoint2d(i, i % 2));
    const double k[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Five points of degree 2 need 5 + 2 + 1 = 8 knots. The end knots are not repeated, so the
    // curve runs only from k[2] = 2 to k[5] = 5 and does not start at its first control point.
    const AcGeNurbCurve2d n(2, AcGeKnotVector(8, k), pts);
    EXPECT_EQ(intervalOf(n).lowerBound(), 2.0);
    EXPECT_EQ(intervalOf(n).upperBound(), 5.0);
    EXPECT_EQ(AcGeParam::splineDomain(2, n.knots()).lowerBound(), 2.0);
    // Uniform quadratic: the curve starts halfway between the first two
    // control points.
    EXPECT_TRUE(n.startPoint().isEqualTo(AcGePoint2d(0.5, 0.5))) << str(n.startPoint());
    // Once at an existing knot, once inside a span.
    geotest::expectSplitMatches(n, 3.0);
    geotest::expectSplitMatches(n, 3.4);
}

TEST(AcGeNurbCurve2d, SplitKeepsKnotValuesAtAnyTolerance)
{
    for (double tol : {1e-10, 0.0})
    {
        geotest::ScopedTolerance scoped(tol, tol);
        const AcGeNurbCurve2d n = geotest::openCubic();
        for (double t : {0.5, 1.0, 2.5, 2.9})
            geotest::expectSplitMatches(n, t);
        geotest::expectSplitMatches(geotest::nurbsCircle(AcGePoint2d(0, 0), 2.0), 2.0);
        geotest::expectSplitMatches(geotest::nurbsCircle(AcGePoint2d(0, 0), 2.0), 0.3);

        AcGeCurve2d* a = nullptr;
        AcGeCurve2d* b = nullptr;
        n.getSplitCurves(1.7, a, b);
        // The caller owns both pieces. They are wrapped before the assertion, which returns from
        // the test when it fails; a and b stay usable as plain views.
        std::unique_ptr<AcGeCurve2d> pa(a);
        std::unique_ptr<AcGeCurve2d> pb(b);
        ASSERT_TRUE(a && b);
        const AcGeKnotVector& k1 = static_cast<AcGeNurbCurve2d*>(a)->knots();
        const AcGeKnotVector& k2 = static_cast<AcGeNurbCurve2d*>(b)->knots();
        // Compared exactly: the pieces keep the parameters of the whole curve, [0, 1.7] and [1.7,
        // 3], and are not rescaled to start at 0 or end at 1.
        EXPECT_EQ(k1[0], 0.0);
        EXPECT_EQ(k1[k1.length() - 1], 1.7);
        EXPECT_EQ(k2[0], 1.7);
        EXPECT_EQ(k2[k2.length() - 1], 3.0);
        AcGePoint2d joint;
        ASSERT_TRUE(a->hasEndPoint(joint));
        EXPECT_LE(joint.distanceTo(n.evalPoint(1.7)), 1e-12);
    }
}

TEST(AcGeNurbCurve2d, SplitBeyondTheEndsGivesANullPiece)
{
    const AcGeNurbCurve2d n = geotest::openCubic();
    // A split at an end counts as beyond it: 0 and -1 give no first piece, 3 and 4 no second, and
    // the other piece is still returned.
    for (double t : {0.0, -1.0, 3.0, 4.0})
    {
        AcGeCurve2d* a = nullptr;
        AcGeCurve2d* b = nullptr;
        n.getSplitCurves(t, a, b);
        std::unique_ptr<AcGeCurve2d> pa(a);
        std::unique_ptr<AcGeCurve2d> pb(b);
        EXPECT_EQ(a == nullptr, t <= 0.0) << t;
        EXPECT_EQ(b == nullptr, t >= 3.0) << t;
    }
}

TEST(AcGeNurbCurve2d, ParamOfInvertsEvalPointAndClosestPointsAreLocalMinima)
{
    const AcGeNurbCurve2d n = geotest::openCubic();
    for (double t : {0.0, 0.4, 1.0, 1.9, 2.5, 3.0})
        EXPECT_NEAR(n.paramOf(n.evalPoint(t)), t, 1e-9) << t;
    for (const AcGePoint2d& p : {AcGePoint2d(2, 5), AcGePoint2d(3.5, 0), AcGePoint2d(-1, -1), AcGePoint2d(8, 3)})
        geotest::expectClosestIsLocalMinimum(n, p);
    EXPECT_TRUE(n.isOn(n.evalPoint(1.3)));
    EXPECT_FALSE(n.isOn(n.evalPoint(1.3) + AcGeVector2d(0, 1e-6)));
}

TEST(AcGeNurbCurve2d, ParamAtLengthInvertsLength)
{
    const AcGeNurbCurve2d n = geotest::openCubic();
    const double total = n.length(0.0, 3.0);
    for (double fraction : {0.1, 0.5, 0.93})
    {
        const double t = n.paramAtLength(0.0, fraction * total);
        EXPECT_NEAR(n.length(0.0, t), fraction * total, 1e-9) << fraction;
        // With false the length is measured backwards from the given parameter, so back lies
        // before 3.0.
        const double back = n.paramAtLength(3.0, fraction * total, false);
        EXPECT_NEAR(n.length(back, 3.0), fraction * total, 1e-9) << fraction;
    }
    // Asking for more than the curve has stops exactly at its end.
    EXPECT_EQ(n.paramAtLength(0.0, 2 * total), 3.0);
}

namespace
{
// A spline that counts its evaluations.
class CountedNurbCurve2d : public AcGeNurbCurve2d
{
public:
    using AcGeNurbCurve2d::AcGeNurbCurve2d;
    AcGePoint2d evalPoint(double param) const override
    {
        ++evaluations;
        return AcGeNurbCurve2d::evalPoint(param);
    }
    AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override
    {
        ++evaluations;
        return AcGeNurbCurve2d::evalPoint(param, numDeriv, derivArray);
    }
    mutable long evaluations = 0;
};
}

// A zigzag cubic of a hundred spans, its knots 0 to 100 times a scale: the
// same points whatever the scale, so the same length, and the quadrature
// that measures it makes the same decisions.  Weighing the rule's error on
// [-1, 1] against a tolerance in the length's units, it once halved every
// span a hundredth wide down to its twelfth level (122,865 evaluations a
// span) and settled at once on spans a hundred wide.
TEST(AcGeNurbCurve2d, LengthWorkDoesNotDependOnTheParameterScale)
{
    const int spans = 100;
    AcGePoint2dArray points;
    for (int i = 0; i < spans + 3; ++i)
        points.append(AcGePoint2d(0.7 * i, i % 2 == 0 ? -1.0 : 1.0));
    double reference = 0.0;
    long referenceEvaluations = 0;
    for (double scale : {100.0, 1.0, 0.01, 1e-4})
    {
        AcGeKnotVector knots;
        // k - 3 is clamped to 0..100, so the 107 knots start with four zeros and end with four
        // times 100 * scale. The curve thus runs over [0, 100 * scale] with spans one scale wide.
        for (int k = 0; k < spans + 7; ++k)
            knots.append(scale * std::min(std::max(k - 3, 0), spans));
        const CountedNurbCurve2d n(3, knots, points);
        const double length = n.length(0.0, scale * spans);
        // A zero count marks the first pass, scale 100, whose length and work become the reference
        // for the others.
        if (referenceEvaluations == 0)
        {
            reference = length;
            referenceEvaluations = n.evaluations;
            // Far from the level cap: a few dozen rules a span at most.
            EXPECT_LT(referenceEvaluations, 15 * 32 * spans);
            continue;
        }
        EXPECT_NEAR(length, reference, 1e-12 * reference) << scale;
        // The tenth of slack lets rounding tip a few halving decisions without failing the test.
        EXPECT_LE(n.evaluations, referenceEvaluations + referenceEvaluations / 10) << scale;
    }
}

TEST(AcGeNurbCurve2d, MakeClosedClosesOpenCurvesOnly)
{
    AcGeNurbCurve2d n = geotest::openCubic();
    const AcGePoint2d start = n.startPoint();
    const double before = n.length(0.0, 3.0);
    n.makeClosed();
    EXPECT_TRUE(n.isClosed(AcGeTol()));
    EXPECT_TRUE(n.startPoint().isEqualTo(start));
    const AcGeInterval i = intervalOf(n);
    // Closing adds a straight run from the old end, (7, 1), back to the start. The interval is
    // read again because it may have grown past [0, 3].
    EXPECT_NEAR(n.length(i.lowerBound(), i.upperBound()), before + start.distanceTo(AcGePoint2d(7, 1)), 1e-9);
    // The old part is unchanged.
    EXPECT_TRUE(n.evalPoint(1.3).isEqualTo(geotest::openCubic().evalPoint(1.3)));

    // Already closed, so no control point may be added.
    AcGeNurbCurve2d circle = geotest::nurbsCircle(AcGePoint2d(0, 0), 1.0);
    circle.makeClosed();
    EXPECT_EQ(circle.numControlPoints(), 9);
}

TEST(AcGeNurbCurve2d, PeriodicInputWrapsOnePeriod)
{
    const AcGeNurbCurve2d n = geotest::figureEight();
    double period = 0;
    EXPECT_TRUE(n.isPeriodic(period));
    EXPECT_EQ(period, 4.0);
    EXPECT_EQ(intervalOf(n).lowerBound(), 0.0);
    EXPECT_EQ(intervalOf(n).upperBound(), 4.0);
    EXPECT_TRUE(n.isClosed());
    // Smooth across the seam.
    AcGeVector2dArray d0;
    AcGeVector2dArray d4;
    n.evalPoint(0.0, 2, d0);
    n.evalPoint(4.0, 2, d4);
    EXPECT_TRUE(d0[0].isEqualTo(d4[0]));
    EXPECT_TRUE(d0[1].isEqualTo(d4[1]));
    // The spans over the crossing diagonals pass the origin halfway.
    EXPECT_LE(n.evalPoint(0.5).distanceTo(AcGePoint2d(0, 0)), 1e-12) << str(n.evalPoint(0.5));
    // The two passes through the origin lie 2.0 apart in parameter, at 0.5 and 2.5.
    EXPECT_LE(n.evalPoint(2.5).distanceTo(AcGePoint2d(0, 0)), 1e-12) << str(n.evalPoint(2.5));
}

TEST(AcGeNurbCurve2d, TransformReverseAndBoundBlock)
{
    const AcGeNurbCurve2d n = geotest::openCubic();
    AcGeNurbCurve2d r(n);
    r.reverseParam();
    // Reversal keeps the interval [0, 3] and mirrors it: the point at 0.7 moves to 2.3.
    for (double t : {0.0, 0.7, 2.2, 3.0})
        EXPECT_TRUE(r.evalPoint(3.0 - t).isEqualTo(n.evalPoint(t))) << t;

    AcGeNurbCurve2d m(n);
    const AcGeMatrix2d rotation = AcGeMatrix2d::rotation(0.4, AcGePoint2d(1, 1));
    m.transformBy(rotation);
    EXPECT_TRUE(m.evalPoint(1.1).isEqualTo(rotation * n.evalPoint(1.1)));

    const AcGeBoundBlock2d box = n.boundBlock();
    for (int k = 0; k <= 100; ++k)
        EXPECT_TRUE(box.contains(n.evalPoint(3.0 * k / 100)));
}

TEST(AcGeNurbCurve2d, DegenerateDataNeverGivesNonFiniteResults)
{
    AcGePoint2dArray same;
    for (int i = 0; i < 4; ++i)
        same.append(AcGePoint2d(1, 1));
    const double k[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const AcGeNurbCurve2d coincident(3, AcGeKnotVector(8, k), same);
    // With all points equal the derivatives vanish everywhere, so any division by speed or length
    // inside these calls would give a NaN or an infinity.
    EXPECT_EQ(coincident.length(0, 1), 0.0);
    EXPECT_TRUE(coincident.closestPointTo(AcGePoint2d(5, 5)).isEqualTo(AcGePoint2d(1, 1)));
    EXPECT_TRUE(std::isfinite(coincident.paramOf(AcGePoint2d(5, 5))));
    // No length can be covered here, so the answer is the end of the interval.
    EXPECT_EQ(coincident.paramAtLength(0.0, 1.0), 1.0);

    const double decreasing[8] = {0, 0, 0, 0, 2, 1, 1, 1};
    AcGeDoubleArray badWeights;
    for (int i = 0; i < 4; ++i)
        badWeights.append(i == 2 ? 0.0 : 1.0);
    // In turn: knots that fall from 2 to 1, a zero weight, and degree 5 on four points, which
    // would need 10 knots instead of 8. The constructor reports nothing; it leaves a curve without
    // control points that evaluates to the origin and has length 0.
    const AcGeNurbCurve2d invalid[] = {AcGeNurbCurve2d(3, AcGeKnotVector(8, decreasing), same),
                                       AcGeNurbCurve2d(3, AcGeKnotVector(8, k), same, badWeights),
                                       AcGeNurbCurve2d(5, AcGeKnotVector(8, k), same)};
    for (const AcGeNurbCurve2d& n : invalid)
    {
        EXPECT_EQ(n.numControlPoints(), 0);
        EXPECT_TRUE(n.evalPoint(0.5).isEqualTo(AcGePoint2d::kOrigin));
        EXPECT_EQ(n.length(0, 1), 0.0);
    }
}
