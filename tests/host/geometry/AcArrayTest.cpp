/*
 * Walks one array of doubles through growing, removing and searching, then spot-checks the arrays
 * of points and pointers. Each step starts from the contents left by the one before.
 */
#include "host/geometry/AcGeCurve2dPtrArray.h"
#include "host/geometry/AcGeDoubleArray.h"
#include "host/geometry/AcGePoint2dArray.h"
#include "host/geometry/AcGePoint3dArray.h"
#include "host/geometry/AcGeVoidPointerArray.h"

#include <gtest/gtest.h>

TEST(AcArray, HostOperations)
{
    AcGeDoubleArray a;
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.append(1.0), 0);
    EXPECT_EQ(a.append(2.0), 1);
    a.append(3.0);
    EXPECT_EQ(a.length(), 3);
    EXPECT_EQ(a.first(), 1.0);
    EXPECT_EQ(a.last(), 3.0);
    // Later elements move down, so 3.0 goes from index 2 to 1.
    a.removeAt(1);
    EXPECT_EQ(a.length(), 2);
    EXPECT_EQ(a[1], 3.0);
    EXPECT_EQ(a.at(0), 1.0);
    // Growing fills the new places with zero; shrinking drops elements from the end.
    a.setLogicalLength(4);
    EXPECT_EQ(a.length(), 4);
    EXPECT_EQ(a[3], 0.0);
    a.setLogicalLength(1);
    EXPECT_EQ(a.length(), 1);
    EXPECT_TRUE(a.contains(1.0));
    EXPECT_EQ(a.find(7.0), -1);

    AcGePoint2dArray points;
    points.append(AcGePoint2d(1, 2));
    // Points are compared within a tolerance, so a difference of 1e-12 still matches.
    EXPECT_TRUE(points.contains(AcGePoint2d(1, 2 + 1e-12)));
    AcGePoint3dArray points3;
    points3.append(AcGePoint3d(1, 2, 3));
    EXPECT_EQ(points3.last().z, 3.0);
    AcGeVoidPointerArray pointers;
    pointers.append(&a);
    EXPECT_EQ(pointers[0], &a);
    AcGeCurve2dPtrArray curves;
    // A null pointer counts as an element.
    curves.append(nullptr);
    EXPECT_EQ(curves.length(), 1);
}
