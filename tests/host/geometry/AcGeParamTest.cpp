/*
 * Checks the parameter conventions that curves rely on: arc end angles, reduction of an angle to
 * one turn, the relation between an ellipse's parameter and its polar angle, and the domain of a
 * spline. The recurring hazard is the edge of a turn, where rounding or equal angles could give
 * the wrong turn.
 */
#include "host/geometry/AcGeParam.h"

#include <gtest/gtest.h>

#include <cmath>

using AcGeParam::kPi;
using AcGeParam::kTwoPi;

TEST(AcGeParam, ArcEndParamAddsATurnWhenTheEndIsNotAboveTheStart)
{
    struct Case
    {
        double start;
        double end;
        double param;
    };
    // An end equal to the start means a full turn, not an empty arc. From 5.5 to 0.7168 the arc
    // crosses zero, so its end becomes about 7.0.
    const Case cases[] = {{0, kPi, kPi}, {5.5, 0.7168, 0.7168 + kTwoPi}, {1, 1, 1 + kTwoPi}, {3, 2.999, 2.999 + kTwoPi}};
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(AcGeParam::arcEndParam(c.start, c.end), c.param) << c.start << " " << c.end;
        EXPECT_DOUBLE_EQ(AcGeParam::arcInterval(c.start, c.end).upperBound(), c.param);
    }
    EXPECT_EQ(AcGeParam::circleInterval().lowerBound(), 0.0);
    EXPECT_DOUBLE_EQ(AcGeParam::circleInterval().upperBound(), kTwoPi);
}

TEST(AcGeParam, AnglesInRangeStayWithinTheTurn)
{
    struct Case
    {
        double angle;
        double lower;
        double expected;
    };
    // Adding a turn to -1e-17 rounds to exactly two pi, which is outside the half-open range, so
    // the result has to fold back to 0.
    const Case cases[] = {{-1e-17, 0, 0}, {kTwoPi, 0, 0}, {7.5, 0, 7.5 - kTwoPi}, {0.5, 5.5, 0.5 + kTwoPi},
                          {5.5, 5.5, 5.5}, {-kPi, 0, kPi}};
    for (const Case& c : cases)
    {
        const double a = AcGeParam::angleInRange(c.angle, c.lower);
        EXPECT_NEAR(a, c.expected, 1e-15) << c.angle << " from " << c.lower;
        EXPECT_GE(a, c.lower);
        EXPECT_LT(a, c.lower + kTwoPi);
    }
    EXPECT_EQ(AcGeParam::normalizeAngle(NAN), 0.0);
}

TEST(AcGeParam, EllipseParameterIsTheParametricAngle)
{
    const double a = 3.0;
    const double b = 1.0;
    for (double t : {-2.0, 0.0, 0.4, kPi / 2, 2.5, kPi, 4.0, 7.0})
    {
        const double polar = AcGeParam::ellipseAngleOfParam(t, a, b);
        // The polar angle may differ from atan2 by whole turns, so both sides are reduced to the
        // same branch before comparing.
        EXPECT_NEAR(std::atan2(std::sin(polar), std::cos(polar)), std::atan2(b * std::sin(t), a * std::cos(t)), 1e-14);
        EXPECT_NEAR(AcGeParam::ellipseParamOfAngle(polar, a, b), t, 1e-13) << t;
        // Same turn as the parameter.
        EXPECT_LT(std::fabs(polar - t), kPi / 2);
    }
}

TEST(AcGeParam, SplineDomainRunsFromKnotDegreeToKnotN)
{
    const double k[] = {0, 0, 0, 1, 2, 3, 3, 3};
    EXPECT_EQ(AcGeParam::splineDomain(2, AcGeKnotVector(8, k)).lowerBound(), 0.0);
    EXPECT_EQ(AcGeParam::splineDomain(2, AcGeKnotVector(8, k)).upperBound(), 3.0);
    const double u[] = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(AcGeParam::splineDomain(2, AcGeKnotVector(8, u)).lowerBound(), 2.0);
    EXPECT_EQ(AcGeParam::splineDomain(2, AcGeKnotVector(8, u)).upperBound(), 5.0);
    // Eight knots at degree 7 leave 8 - 7 - 1 = 0 control points, and the domain is empty.
    EXPECT_EQ(AcGeParam::splineDomain(7, AcGeKnotVector(8, u)).length(), 0.0);
}
