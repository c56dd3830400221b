/*
 * Checks the 3d transforms in two groups: the basic ones with their products and inverses, and
 * those that carry one coordinate frame onto another. The plane transforms must be rigid and
 * right-handed for normals of any length used here, so that a figure drawn in plane coordinates
 * has the same size and sense in the world.
 */
#include "host/geometry/AcGeMatrix3d.h"

#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGePlane.h"

#include <gtest/gtest.h>

#include <cmath>

using AcGeParam::kPi;

TEST(AcGeMatrix3d, RotationTranslationScalingAndInverse)
{
    // The axis passes through (1, 1, 0): the offset (1, 0) of the point below turns into (0, 1),
    // and z stays 5.
    const AcGeMatrix3d r = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0));
    EXPECT_TRUE((r * AcGePoint3d(2, 1, 5)).isEqualTo(AcGePoint3d(1, 2, 5)));
    EXPECT_TRUE((r * AcGeVector3d(1, 0, 0)).isEqualTo(AcGeVector3d(0, 1, 0)));
    const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) * r * AcGeMatrix3d::scaling(2.0);
    EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix3d::kIdentity));
    // Rotation and translation leave the determinant at 1, so only the scaling counts: 2 * 2 * 2 =
    // 8.
    EXPECT_NEAR(m.det(), 8.0, 1e-12);
    EXPECT_TRUE(m.isUniScaledOrtho());
    AcGeMatrix3d singular;
    singular.entry[2][2] = 0.0;
    EXPECT_TRUE(singular.inverse().isEqualTo(singular));
    const AcGeMatrix3d mirror = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 1), AcGeVector3d::kZAxis));
    // The mirror plane is z = 1, so a point 2 above it goes to 2 below it, z = -1.
    EXPECT_TRUE((mirror * AcGePoint3d(1, 2, 3)).isEqualTo(AcGePoint3d(1, 2, -1)));
}

TEST(AcGeMatrix3d, AlignCoordSysMapsOneFrameOntoTheOther)
{
    const AcGeMatrix3d m = AcGeMatrix3d::alignCoordSys(
        AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 5),
        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis);
    EXPECT_TRUE((m * AcGePoint3d(1, 0, 0)).isEqualTo(AcGePoint3d(0, 0, 5)));
    // One step along the source X axis becomes one step along the target X axis, which is world Y,
    // from the target origin (0, 0, 5).
    EXPECT_TRUE((m * AcGePoint3d(2, 0, 0)).isEqualTo(AcGePoint3d(0, 1, 5)));
    EXPECT_TRUE((m * AcGePoint3d(1, 1, 0)).isEqualTo(AcGePoint3d(0, 0, 6)));
}

// Plane coordinates are a rigid image of the world: a figure keeps its
// lengths and its orientation, whatever the normal.
TEST(AcGeMatrix3d, PlaneToWorldIsRigidAndRightHanded)
{
    // The list mixes both Z directions, a normal close to Z and normals that are not unit length,
    // because the choice of in-plane axes depends on the normal.
    const AcGeVector3d normals[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0.01, 0.005, 1}, {1, 2, 3}, {-3, 0.2, -0.1}};
    for (const AcGeVector3d& n : normals)
    {
        const AcGePlane plane(AcGePoint3d(1, -2, 3), n);
        const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(plane);
        const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(plane);
        EXPECT_NEAR(toWorld.det(), 1.0, 1e-12);
        EXPECT_TRUE(toWorld.isUniScaledOrtho());
        EXPECT_TRUE((toPlane * toWorld).isEqualTo(AcGeMatrix3d::kIdentity));
        const AcGePoint3d w = toWorld * AcGePoint3d(2, 3, 0);
        EXPECT_TRUE(plane.isOn(w));
        // The plane point (2, 3) is sqrt(4 + 9) from the plane origin, and the world distance must
        // be the same.
        EXPECT_NEAR(w.distanceTo(toWorld * AcGePoint3d(0, 0, 0)), std::sqrt(13.0), 1e-12);
        EXPECT_TRUE((toWorld * AcGeVector3d::kZAxis).isCodirectionalTo(n, AcGeTol()));
    }
    const AcGeMatrix3d xy = AcGeMatrix3d::planeToWorld(AcGeVector3d::kZAxis);
    EXPECT_TRUE(xy.isEqualTo(AcGeMatrix3d::kIdentity));
}
