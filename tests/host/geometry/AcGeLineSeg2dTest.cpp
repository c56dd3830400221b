/*
 * Checks a 2d segment whose parameter runs from 0 at the start point to 1 at the end point. The
 * interval is a window on that parameterisation: narrowing or widening it moves the end points but
 * not the point at a given parameter. Membership, closest points, splitting and reversal all work
 * on that window, and zero-length or far-off segments must still give finite numbers.
 */
#include "host/geometry/AcGeLineSeg2d.h"

#include "host/geometry/AcGeMatrix2d.h"
#include "tests/host/geometry/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using geotest::intervalOf;

TEST(AcGeLineSeg2d, RunsFromZeroAtStartToOneAtEnd)
{
    const AcGeLineSeg2d l(AcGePoint2d(1, 2), AcGePoint2d(4, 6));
    EXPECT_EQ(intervalOf(l).lowerBound(), 0.0);
    EXPECT_EQ(intervalOf(l).upperBound(), 1.0);
    EXPECT_TRUE(l.evalPoint(0.0).isEqualTo(AcGePoint2d(1, 2)));
    EXPECT_TRUE(l.evalPoint(1.0).isEqualTo(AcGePoint2d(4, 6)));
    EXPECT_DOUBLE_EQ(l.length(0.0, 1.0), 5.0);
    // Length takes its bounds in either order: 0.75 of the 5-unit segment is 3.75, not -3.75.
    EXPECT_DOUBLE_EQ(l.length(1.0, 0.25), 3.75);
    EXPECT_DOUBLE_EQ(l.paramOf(AcGePoint2d(2.5, 4)), 0.5);
    EXPECT_DOUBLE_EQ(l.paramAtLength(0.0, 2.5), 0.5);
    EXPECT_TRUE(l.isKindOf(AcGe::kLinearEnt2d));
    EXPECT_TRUE(l.isKindOf(AcGe::kCurve2d));
    EXPECT_FALSE(l.isKindOf(AcGe::kCircArc2d));
}

TEST(AcGeLineSeg2d, IsOnNeedsTheFootInsideTheInterval)
{
    const AcGeLineSeg2d l(AcGePoint2d(0, 0), AcGePoint2d(10, 0));
    struct Case
    {
        AcGePoint2d p;
        bool on;
    };
    // The tolerance works along the segment as well as across it: 0.5e-10 past the end is still
    // on, while 0.001 past it is off although the point lies on the carrier line.
    const Case cases[] = {
        {{5, 0.5e-10}, true},  {{5, 2e-10}, false}, {{10 + 0.5e-10, 0}, true},
        {{10.001, 0}, false}, {{-1e-3, 0}, false}, {{0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.isOn(c.p), c.on) << geotest::str(c.p);
}

TEST(AcGeLineSeg2d, SetIntervalReplacesTheRangeWithoutReparameterising)
{
    AcGeLineSeg2d l(AcGePoint2d(0, 0), AcGePoint2d(2, 0));
    const AcGePoint2d before = l.evalPoint(0.75);
    // The new range reaches past the original end: parameter 1.5 on a 2-unit segment is x = 3.
    ASSERT_TRUE(l.setInterval(AcGeInterval(0.5, 1.5)));
    EXPECT_TRUE(l.evalPoint(0.75).isEqualTo(before));
    EXPECT_TRUE(l.startPoint().isEqualTo(AcGePoint2d(1, 0)));
    EXPECT_TRUE(l.endPoint().isEqualTo(AcGePoint2d(3, 0)));
    // The foot at x = -5 is outside the interval, so the result is clamped to the new start, not
    // to the old one at x = 0.
    EXPECT_TRUE(l.closestPointTo(AcGePoint2d(-5, 1)).isEqualTo(AcGePoint2d(1, 0)));
}

TEST(AcGeLineSeg2d, SplitKeepsParametersAndNullsPiecesBeyondTheEnds)
{
    const AcGeLineSeg2d l(AcGePoint2d(0, 0), AcGePoint2d(3, 4));
    geotest::expectSplitMatches(l, 0.3);
    for (double t : {0.0, -0.5})
    {
        AcGeCurve2d* a = nullptr;
        AcGeCurve2d* b = nullptr;
        l.getSplitCurves(t, a, b);
        // The caller owns the pieces that getSplitCurves returns, so each non-null one goes into a
        // unique_ptr.
        std::unique_ptr<AcGeCurve2d> keep(b);
        EXPECT_EQ(a, nullptr) << t;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(intervalOf(*b).lowerBound(), 0.0);
    }
    AcGeCurve2d* a = nullptr;
    AcGeCurve2d* b = nullptr;
    l.getSplitCurves(1.0, a, b);
    std::unique_ptr<AcGeCurve2d> keep(a);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
}

TEST(AcGeLineSeg2d, ReverseAndTransformKeepTheSegment)
{
    AcGeLineSeg2d l(AcGePoint2d(1, 1), AcGePoint2d(3, 1));
    l.setInterval(AcGeInterval(0.25, 1.0));
    const AcGePoint2d s = l.startPoint();
    const AcGePoint2d e = l.endPoint();
    l.reverseParam();
    EXPECT_TRUE(l.startPoint().isEqualTo(e));
    EXPECT_TRUE(l.endPoint().isEqualTo(s));
    // Reversal swaps the points but keeps the interval at [0.25, 1], not [0, 0.75].
    EXPECT_EQ(intervalOf(l).lowerBound(), 0.25);

    // The reversed segment runs from (3, 1) to (1.5, 1); a quarter turn about (1, 1) sends the
    // offsets (2, 0) and (0.5, 0) to (0, 2) and (0, 0.5).
    l.transformBy(AcGeMatrix2d::rotation(AcGeParam::kPi / 2, AcGePoint2d(1, 1)));
    EXPECT_TRUE(l.startPoint().isEqualTo(AcGePoint2d(1, 3)));
    EXPECT_TRUE(l.endPoint().isEqualTo(AcGePoint2d(1, 1.5)));
}

TEST(AcGeLineSeg2d, DegenerateSegmentsGiveFiniteResults)
{
    const AcGeLineSeg2d point(AcGePoint2d(2, 2), AcGePoint2d(2, 2));
    EXPECT_EQ(point.length(0, 1), 0.0);
    EXPECT_TRUE(std::isfinite(point.paramOf(AcGePoint2d(5, 5))));
    EXPECT_TRUE(point.closestPointTo(AcGePoint2d(5, 5)).isEqualTo(AcGePoint2d(2, 2)));
    EXPECT_TRUE(point.isClosed());
    // No length can be travelled on a point, so the parameter stays at the start value.
    EXPECT_EQ(point.paramAtLength(0.0, 1.0), 0.0);

    // Doubles near 1e9 are about 1.2e-7 apart, which is why the checks below allow 1e-6.
    const AcGeLineSeg2d huge(AcGePoint2d(1e9, 1e9), AcGePoint2d(1e9 + 10, 1e9));
    const double t = huge.paramOf(AcGePoint2d(1e9 + 5, 1e9 + 3));
    EXPECT_NEAR(t, 0.5, 1e-6);
    EXPECT_NEAR(huge.length(0, 1), 10.0, 1e-6);
}
