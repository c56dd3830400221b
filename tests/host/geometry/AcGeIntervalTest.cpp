/*
 * Pins down how an interval treats its bounds: contains and equality allow for a tolerance,
 * reversed bounds are put in order, and a side without a bound accepts values however large.
 */
#include "host/geometry/AcGeInterval.h"

#include <gtest/gtest.h>

TEST(AcGeInterval, ContainsWidensTheBoundsByItsTolerance)
{
    const AcGeInterval i(1.0, 3.0);
    EXPECT_EQ(i.tolerance(), 1e-12);
    struct Case
    {
        double t;
        bool in;
    };
    // Probes half the tolerance and twice the tolerance beyond each bound, so both a missing and
    // an overly wide margin would fail.
    const Case cases[] = {{1.0, true}, {3.0, true}, {1.0 - 0.5e-12, true}, {3.0 + 0.5e-12, true},
                          {1.0 - 2e-12, false}, {3.0 + 2e-12, false}, {2.0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(i.contains(c.t), c.in) << c.t;
    EXPECT_DOUBLE_EQ(i.length(), 2.0);
    EXPECT_EQ(i.lowerBound(), 1.0);
    EXPECT_EQ(i.upperBound(), 3.0);
}

TEST(AcGeInterval, SetAndBoundedness)
{
    AcGeInterval i;
    EXPECT_TRUE(i.isUnBounded());
    EXPECT_TRUE(i.contains(1e300));
    i.set(5.0, 2.0);
    EXPECT_EQ(i.lowerBound(), 2.0);
    EXPECT_EQ(i.upperBound(), 5.0);
    EXPECT_TRUE(i.isBounded());
    // With true as first argument the value becomes the lower bound and the upper side is open,
    // replacing the earlier bounds 2 and 5.
    i.set(true, 4.0);
    EXPECT_TRUE(i.isBoundedBelow());
    EXPECT_FALSE(i.isBoundedAbove());
    EXPECT_TRUE(i.contains(1e9));
    EXPECT_FALSE(i.contains(3.0));
    EXPECT_TRUE(AcGeInterval(0, 1).contains(AcGeInterval(0.2, 1.0)));
    EXPECT_FALSE(AcGeInterval(0, 1).contains(AcGeInterval(0.2, 1.1)));
    EXPECT_EQ(AcGeInterval(0, 1), AcGeInterval(0, 1 + 1e-13));
}
