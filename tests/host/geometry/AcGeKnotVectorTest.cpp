/*
 * Checks queries and edits on a sorted list of knots, where repeated values count as multiplicity.
 * The edits change v in place, so later checks depend on earlier ones.
 */
#include "host/geometry/AcGeKnotVector.h"

#include <gtest/gtest.h>

TEST(AcGeKnotVector, ValuesMultiplicityAndContains)
{
    const double k[] = {0, 0, 0, 1, 2, 2, 3, 3, 3};
    AcGeKnotVector v(9, k);
    EXPECT_EQ(v.length(), 9);
    EXPECT_EQ(v.startParam(), 0.0);
    EXPECT_EQ(v.endParam(), 3.0);
    EXPECT_EQ(v.multiplicityAt(0), 3);
    // An integer argument is an index and a double is a knot value: index 4 holds 2.0, which
    // occurs twice.
    EXPECT_EQ(v.multiplicityAt(4), 2);
    EXPECT_EQ(v.multiplicityAt(1.0), 1);
    EXPECT_EQ(v.multiplicityAt(1.5), 0);
    EXPECT_EQ(v.multiplicityAt(2.0 + 1e-10), 2);
    EXPECT_TRUE(v.contains(3.0));
    EXPECT_FALSE(v.contains(3.1));
    EXPECT_TRUE(v.isOn(2.0));
    EXPECT_EQ(v.numIntervals(), 3);

    v.insert(1.5);
    EXPECT_EQ(v.length(), 10);
    // The new knot goes behind the 1 at index 3, keeping the order.
    EXPECT_EQ(v[4], 1.5);
    v.insertAt(0, -1.0, 2);
    EXPECT_EQ(v[0], -1.0);
    EXPECT_EQ(v.multiplicityAt(-1.0), 2);

    AcGeInterval span;
    const double q[] = {0, 0, 0, 1, 2, 2, 3, 3, 3};
    const AcGeKnotVector w(9, q);
    // With order 3 and a parameter of 1.5 the result is index 3, the knot at which the span from 1
    // to 2 begins.
    EXPECT_EQ(w.getInterval(3, 1.5, span), 3);
    EXPECT_EQ(span.lowerBound(), 1.0);
    EXPECT_EQ(span.upperBound(), 2.0);
}

TEST(AcGeKnotVector, ReverseMirrorsTheKnots)
{
    const double k[] = {0, 0, 1, 4, 4};
    AcGeKnotVector v(5, k);
    v.reverse();
    // Each knot k becomes 0 + 4 - k in reverse order, so the inner knot 1 moves to 3 while the
    // range stays 0 to 4.
    const double expected[] = {0, 0, 3, 4, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v[i], expected[i]) << i;
}
