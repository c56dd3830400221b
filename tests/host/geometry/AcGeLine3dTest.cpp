/*
 * Checks that an unbounded line tests membership within a small distance, takes colinearity from
 * position as well as direction, and measures parameters from its base point.
 */
#include "host/geometry/AcGeLine3d.h"

#include <gtest/gtest.h>

TEST(AcGeLine3d, IsOnAndColinearity)
{
    const AcGeLine3d l(AcGePoint3d(1, 1, 1), AcGeVector3d(1, 0, 0));
    EXPECT_TRUE(l.isOn(AcGePoint3d(-50, 1, 1)));
    EXPECT_TRUE(l.isOn(AcGePoint3d(3, 1, 1 + 0.5e-10)));
    EXPECT_FALSE(l.isOn(AcGePoint3d(3, 1, 1 + 2e-10)));
    EXPECT_TRUE(l.isColinearTo(AcGeLine3d(AcGePoint3d(5, 1, 1), AcGePoint3d(-2, 1, 1))));
    EXPECT_FALSE(l.isColinearTo(AcGeLine3d(AcGePoint3d(5, 1, 2), AcGeVector3d(1, 0, 0))));
    EXPECT_FALSE(l.isColinearTo(AcGeLine3d(AcGePoint3d(1, 1, 1), AcGeVector3d(1, 1, 0))));
    // Only the offset along the direction counts: (4, 7, 7) drops to (4, 1, 1), three units from
    // the base point.
    EXPECT_DOUBLE_EQ(l.paramOf(AcGePoint3d(4, 7, 7)), 3.0);
    // A zero direction leaves nothing to project on, so the parameter is 0, not NaN.
    const AcGeLine3d point(AcGePoint3d(1, 1, 1), AcGeVector3d(0, 0, 0));
    EXPECT_EQ(point.paramOf(AcGePoint3d(4, 7, 7)), 0.0);
}
