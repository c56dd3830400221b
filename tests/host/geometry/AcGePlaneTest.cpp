/*
 * Checks planes built from a point and a normal or from two axes. Whatever way a plane is made or
 * reversed, its axes must be unit length and perpendicular, with X cross Y equal to the normal,
 * because conversion to plane coordinates depends on that frame. Projection, membership and
 * coplanarity are then checked on the plane z = 1.
 */
#include "host/geometry/AcGePlane.h"

#include <gtest/gtest.h>

TEST(AcGePlane, CoordinateSystemsAreOrthonormalAndRightHanded)
{
    // The normals are not all unit length, and (0.01, 0.01, 1) is nearly parallel to Z, where a
    // cross product with Z would be badly conditioned.
    const AcGeVector3d normals[] = {{0, 0, 1}, {0, 0, -2}, {0, 1, 0}, {0.01, 0.01, 1}, {1, 1, 1}, {5, -3, 0.5}};
    for (const AcGeVector3d& n : normals)
    {
        const AcGePlane p(AcGePoint3d(1, 2, 3), n);
        AcGePoint3d o;
        AcGeVector3d x;
        AcGeVector3d y;
        p.getCoordSystem(o, x, y);
        EXPECT_NEAR(x.length(), 1.0, 1e-15);
        EXPECT_NEAR(y.length(), 1.0, 1e-15);
        EXPECT_NEAR(x.dotProduct(y), 0.0, 1e-15);
        EXPECT_TRUE(x.crossProduct(y).isEqualTo(p.normal()));
        EXPECT_TRUE(p.normal().isCodirectionalTo(n));
    }
    // The arbitrary-axis rule keeps X and Y for a +Z normal.
    AcGePoint3d o;
    AcGeVector3d x;
    AcGeVector3d y;
    AcGePlane(AcGePoint3d(0, 0, 7), AcGeVector3d(0, 0, 3)).getCoordSystem(o, x, y);
    EXPECT_TRUE(x.isEqualTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE(y.isEqualTo(AcGeVector3d::kYAxis));
    AcGePlane().getCoordSystem(o, x, y);
    EXPECT_TRUE(o.isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_TRUE(AcGePlane().normal().isEqualTo(AcGeVector3d::kZAxis));
}

TEST(AcGePlane, FromTwoAxesKeepsTheFirstAndOrthogonalisesTheSecond)
{
    // Removing from (1, 1, 0) its part along X leaves (0, 1, 0), which becomes the Y axis.
    const AcGePlane p(AcGePoint3d(0, 0, 0), AcGeVector3d(2, 0, 0), AcGeVector3d(1, 1, 0));
    AcGePoint3d o;
    AcGeVector3d x;
    AcGeVector3d y;
    p.getCoordSystem(o, x, y);
    EXPECT_TRUE(x.isEqualTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE(y.isEqualTo(AcGeVector3d::kYAxis));
    EXPECT_TRUE(p.normal().isEqualTo(AcGeVector3d::kZAxis));
    // Parallel axes cannot make a plane: the XY plane through the origin.
    const AcGePlane flat(AcGePoint3d(1, 1, 1), AcGeVector3d(1, 0, 0), AcGeVector3d(2, 0, 0));
    EXPECT_TRUE(flat.normal().isEqualTo(AcGeVector3d::kZAxis));
}

TEST(AcGePlane, ProjectionIsOnAndCoplanarity)
{
    const AcGePlane p(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, 1));
    EXPECT_TRUE(p.closestPointTo(AcGePoint3d(3, 4, 10)).isEqualTo(AcGePoint3d(3, 4, 1)));
    EXPECT_TRUE(p.isOn(AcGePoint3d(5, 5, 1 + 0.5e-10)));
    EXPECT_FALSE(p.isOn(AcGePoint3d(5, 5, 1 + 2e-10)));
    AcGePoint3d along;
    // The projection follows the given direction, not the normal: dropping 2 from z = 3 to z = 1
    // also moves 2 along X.
    ASSERT_TRUE(p.project(AcGePoint3d(0, 0, 3), AcGeVector3d(1, 0, -1), along));
    EXPECT_TRUE(along.isEqualTo(AcGePoint3d(2, 0, 1)));
    // A direction parallel to the plane never meets it, and a zero direction leads nowhere; both
    // report false.
    EXPECT_FALSE(p.project(AcGePoint3d(0, 0, 3), AcGeVector3d(1, 0, 0), along));
    EXPECT_FALSE(p.project(AcGePoint3d(0, 0, 3), AcGeVector3d(0, 0, 0), along));

    // Another origin and a longer normal still describe the same plane.
    AcGePlane q(AcGePoint3d(7, -3, 1), AcGeVector3d(0, 0, 5));
    EXPECT_TRUE(p.isCoplanarTo(q));
    // Reversing has to change the axes too, or X cross Y would still point along the old normal.
    // Coplanarity ignores the sense of the normal.
    q.reverseNormal();
    EXPECT_TRUE(q.normal().isEqualTo(-AcGeVector3d::kZAxis));
    EXPECT_TRUE(p.isCoplanarTo(q));
    AcGePoint3d o;
    AcGeVector3d x;
    AcGeVector3d y;
    q.getCoordSystem(o, x, y);
    EXPECT_TRUE(x.crossProduct(y).isEqualTo(q.normal()));
    EXPECT_FALSE(p.isCoplanarTo(AcGePlane(AcGePoint3d(0, 0, 2), AcGeVector3d(0, 0, 1))));
    // The height above the plane is dropped: only the offsets along X and Y from the plane's
    // origin remain.
    EXPECT_TRUE(AcGePoint3d(1, 2, 9).convert2d(p).isEqualTo(AcGePoint2d(1, 2)));
}
