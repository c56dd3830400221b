/*
 * Checks 3d vector angles, products, direction tests and rotation. With a reference vector the
 * angle is signed by the side the reference points to and runs over a whole turn; without one it
 * needs no such side.
 */
#include "host/geometry/AcGeVector3d.h"

#include "host/geometry/AcGeParam.h"

#include <gtest/gtest.h>

#include <cmath>

using AcGeParam::kPi;
using AcGeParam::kTwoPi;

TEST(AcGeVector3d, AngleToAboutAReferenceIsCounterClockwiseInZeroToTwoPi)
{
    const AcGeVector3d z = AcGeVector3d::kZAxis;
    struct Case
    {
        AcGeVector3d from;
        AcGeVector3d to;
        AcGeVector3d ref;
        double angle;
    };
    // Negating the reference turns 1.5 pi into pi / 2. In the last case the tiny negative angle
    // plus a turn would round to two pi, so it must become 0.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, z, kPi / 2},
        {{1, 0, 0}, {0, -1, 0}, z, 1.5 * kPi},
        {{1, 0, 0}, {0, -1, 0}, -z, kPi / 2},
        {{1, 0, 0}, {-1, 0, 0}, z, kPi},
        {{2, 3, 0}, {4, 6, 0}, z, 0.0},
        {{1, 0, 0}, {1, -1e-17, 0}, z, 0.0},
    };
    for (const Case& c : cases)
    {
        const double a = c.from.angleTo(c.to, c.ref);
        EXPECT_NEAR(a, c.angle, 1e-15) << c.to.x << " " << c.to.y;
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, kTwoPi);
    }
    const AcGeVector3d v(0.3, -0.7, 0.2);
    // Exact zero is required, since a rounding error of the wrong sign would read as nearly a full
    // turn.
    EXPECT_EQ(v.angleTo(v, z), 0.0);
    EXPECT_EQ(v.angleTo(v), 0.0);
}

TEST(AcGeVector3d, ProductsAndDirections)
{
    const AcGeVector3d x = AcGeVector3d::kXAxis;
    const AcGeVector3d y = AcGeVector3d::kYAxis;
    EXPECT_TRUE(x.crossProduct(y).isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_EQ(x.dotProduct(y), 0.0);
    EXPECT_TRUE(x.isPerpendicularTo(y));
    EXPECT_TRUE(AcGeVector3d(1, 2, 3).isCodirectionalTo(AcGeVector3d(1, 2, 3)));
    EXPECT_TRUE(AcGeVector3d(1, 2, 3).isParallelTo(AcGeVector3d(-2, -4, -6)));
    EXPECT_FALSE(AcGeVector3d(1, 2, 3).isCodirectionalTo(AcGeVector3d(-2, -4, -6)));
    EXPECT_EQ(AcGeVector3d(0, 0, 0).normal().length(), 0.0);
    // The perpendicular must be unit length even when the input is not, and must stay well defined
    // along Z and close to it.
    for (const AcGeVector3d& n : {AcGeVector3d(0, 0, 1), AcGeVector3d(0, 0, -3), AcGeVector3d(1, 2, 3), AcGeVector3d(0.001, 0, 1)})
    {
        const AcGeVector3d p = n.perpVector();
        EXPECT_NEAR(p.length(), 1.0, 1e-15);
        EXPECT_NEAR(p.dotProduct(n), 0.0, 1e-15);
    }
    AcGeVector3d r = x;
    // The rotation changes r itself, so a copy of the constant axis is used.
    r.rotateBy(kPi / 2, AcGeVector3d::kZAxis);
    EXPECT_TRUE(r.isEqualTo(y));
}
