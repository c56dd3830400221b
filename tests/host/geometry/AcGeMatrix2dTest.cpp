/*
 * Checks the 2d transforms: rotation, translation and scaling about a point, their products,
 * inverses and frame alignment. Points take the translation part of a matrix and vectors do not.
 */
#include "host/geometry/AcGeMatrix2d.h"

#include "host/geometry/AcGeParam.h"

#include <gtest/gtest.h>

using AcGeParam::kPi;

TEST(AcGeMatrix2d, TransformsPointsAndVectors)
{
    const AcGeMatrix2d r = AcGeMatrix2d::rotation(kPi / 2, AcGePoint2d(1, 1));
    EXPECT_TRUE((r * AcGePoint2d(2, 1)).isEqualTo(AcGePoint2d(1, 2)));
    EXPECT_TRUE((r * AcGePoint2d(1, 1)).isEqualTo(AcGePoint2d(1, 1)));
    EXPECT_TRUE((r * AcGeVector2d(1, 0)).isEqualTo(AcGeVector2d(0, 1)));
    const AcGeMatrix2d t = AcGeMatrix2d::translation(AcGeVector2d(3, -2));
    EXPECT_TRUE((t * AcGePoint2d(0, 0)).isEqualTo(AcGePoint2d(3, -2)));
    EXPECT_TRUE((t * AcGeVector2d(1, 1)).isEqualTo(AcGeVector2d(1, 1)));
    AcGePoint2d p(2, 0);
    // Scaling is about (1, 0), so the offset 1 becomes 3 and x ends at 1 + 3 = 4.
    p.transformBy(AcGeMatrix2d::scaling(3, AcGePoint2d(1, 0)));
    EXPECT_TRUE(p.isEqualTo(AcGePoint2d(4, 0)));
    EXPECT_TRUE((t * r).isUniScaledOrtho());
    EXPECT_DOUBLE_EQ(AcGeMatrix2d::scaling(3).scale(), 3.0);
}

TEST(AcGeMatrix2d, InverseAndAlignment)
{
    const AcGeMatrix2d m = AcGeMatrix2d::translation(AcGeVector2d(3, -2)) * AcGeMatrix2d::rotation(0.3) *
                           AcGeMatrix2d::scaling(2.0);
    EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix2d::kIdentity));
    const AcGeMatrix2d align = AcGeMatrix2d::alignCoordSys(AcGePoint2d(1, 1), AcGeVector2d(1, 0), AcGeVector2d(0, 1),
                                                           AcGePoint2d(5, 5), AcGeVector2d(0, 1), AcGeVector2d(-1, 0));
    // (2, 1) is the source origin plus one X axis, so it lands on (5, 5) plus the target X axis
    // (0, 1).
    EXPECT_TRUE((align * AcGePoint2d(2, 1)).isEqualTo(AcGePoint2d(5, 6)));
    AcGeMatrix2d singular;
    singular.entry[0][0] = 0.0;
    // A singular matrix comes back from inverse() unchanged and with no error, so a caller that
    // needs a real inverse has to ask isSingular() first.
    EXPECT_TRUE(singular.isSingular());
    EXPECT_TRUE(singular.inverse().isEqualTo(singular));
}
