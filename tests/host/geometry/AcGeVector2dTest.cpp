/*
 * Checks 2d vector angles, direction comparisons and normalisation, and point equality. Lengths
 * and distances use the absolute tolerances equalVector and equalPoint, which a caller can replace
 * with its own AcGeTol. Zero vectors must give finite results throughout.
 */
#include "host/geometry/AcGeVector2d.h"

#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGePoint2d.h"

#include <gtest/gtest.h>

#include <cmath>

using AcGeParam::kPi;

TEST(AcGeVector2d, AngleRunsCounterClockwiseFromTheXAxisInZeroToTwoPi)
{
    struct Case
    {
        AcGeVector2d v;
        double angle;
    };
    // Directions below the X axis give angles above pi, so (0, -1) is 1.5 pi and not -pi / 2; the
    // zero vector gives 0.
    const Case cases[] = {{{1, 0}, 0.0},       {{0, 1}, kPi / 2}, {{-1, 0}, kPi},
                          {{0, -1}, 1.5 * kPi}, {{1, -1}, 1.75 * kPi}, {{0, 0}, 0.0}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.v.angle(), c.angle, 1e-15) << c.v.x << ", " << c.v.y;
        EXPECT_GE(c.v.angle(), 0.0);
    }
}

TEST(AcGeVector2d, AngleToIsUnsignedAndExactNearZeroAndPi)
{
    const AcGeVector2d x(1, 0);
    EXPECT_DOUBLE_EQ(x.angleTo(AcGeVector2d(0, -1)), kPi / 2);
    EXPECT_DOUBLE_EQ(x.angleTo(AcGeVector2d(0, 1)), kPi / 2);
    EXPECT_EQ(x.angleTo(x), 0.0);
    EXPECT_DOUBLE_EQ(x.angleTo(AcGeVector2d(-1, 0)), kPi);
    // The cosine of 1e-9 rounds to exactly 1, so an angle taken from the dot product alone would
    // come out as 0.
    EXPECT_NEAR(x.angleTo(AcGeVector2d(1, 1e-9)), 1e-9, 1e-24);
}

TEST(AcGeVector2d, DirectionComparisonsUseEqualVector)
{
    const AcGeVector2d v(3, 4);
    EXPECT_TRUE(v.isCodirectionalTo(v));
    EXPECT_TRUE(v.isCodirectionalTo(v * 7.5));
    EXPECT_FALSE(v.isCodirectionalTo(-v));
    EXPECT_TRUE(v.isParallelTo(-v));
    // Directions are compared after scaling: 1e-9 on a vector of length 5 turns it by about
    // 1.2e-10, still more than the default equalVector allows.
    EXPECT_FALSE(v.isCodirectionalTo(AcGeVector2d(3, 4 + 1e-9)));
    EXPECT_TRUE(v.isPerpendicularTo(AcGeVector2d(-4, 3)));
    EXPECT_FALSE(v.isPerpendicularTo(AcGeVector2d(-4, 3.001)));
    // A zero vector has a zero dot product with everything, yet it counts as perpendicular to
    // nothing.
    EXPECT_FALSE(v.isPerpendicularTo(AcGeVector2d(0, 0)));
    EXPECT_TRUE(v.isEqualTo(AcGeVector2d(3, 4 + 1e-13)));
    EXPECT_FALSE(v.isEqualTo(AcGeVector2d(3, 4 + 1e-11)));
    AcGeTol loose;
    loose.setEqualVector(1e-6);
    EXPECT_TRUE(v.isCodirectionalTo(AcGeVector2d(3, 4 + 1e-9), loose));
}

TEST(AcGeVector2d, NormalOfAZeroVectorStaysFinite)
{
    const AcGeVector2d z(0, 0);
    EXPECT_EQ(z.normal().length(), 0.0);
    EXPECT_DOUBLE_EQ(AcGeVector2d(3, 4).normal().length(), 1.0);
    AcGeVector2d v(-2, 0);
    // Both calls change the vector in place and return it, so they chain.
    v.negate().normalize();
    EXPECT_TRUE(v.isEqualTo(AcGeVector2d::kXAxis));
    EXPECT_DOUBLE_EQ(AcGeVector2d(1, 0).rotateBy(kPi / 2).y, 1.0);
}

TEST(AcGePoint2d, EqualityMeansWithinEqualPoint)
{
    const AcGePoint2d p(1, 1);
    EXPECT_TRUE(p.isEqualTo(AcGePoint2d(1 + 0.9e-10, 1)));
    EXPECT_FALSE(p.isEqualTo(AcGePoint2d(1 + 1.1e-10, 1)));
    EXPECT_DOUBLE_EQ(p.distanceTo(AcGePoint2d(4, 5)), 5.0);
    AcGeTol exact;
    exact.setEqualPoint(0.0);
    // With a zero tolerance the distance 0 must still pass, so the comparison has to include
    // equality.
    EXPECT_TRUE(p.isEqualTo(p, exact));
    EXPECT_FALSE(p.isEqualTo(AcGePoint2d(1, 1 + 1e-15), exact));
}
