/*
 * Exercises the form of closestPointTo that takes a second curve: it returns the nearest point on
 * the curve it is called on and writes the partner point on the other curve to its output
 * argument. One test runs a table of separated pairs through both call orders and compares the
 * result with hand-computed points. The other takes curves that cross, where the two points must
 * coincide.
 */
#include "host/geometry/AcGeCurve2d.h"

#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeLineSeg2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeParam.h"
#include "tests/host/geometry/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using AcGeParam::kPi;
using geotest::str;

namespace
{
// onA belongs to a and onB to b in the unswapped order, so a new row must list its points in that
// order. Shared pointers are used because the rows are copied out of an initializer list, which
// rules out unique_ptr.
struct PairCase
{
    std::string name;
    std::shared_ptr<AcGeCurve2d> a;
    std::shared_ptr<AcGeCurve2d> b;
    AcGePoint2d onA;
    AcGePoint2d onB;
};

// Copies the curve to the heap as its concrete type before converting to the base pointer, so
// nothing is sliced and the temporary in the table row may die.
template <typename T>
std::shared_ptr<AcGeCurve2d> share(const T& c)
{
    return std::make_shared<T>(c);
}
}

// Closest pairs between curves that do not meet, in either order, against
// the pair known in closed form.
TEST(AcGeCurve2d, ClosestPairOfTwoCurves)
{
    const AcGeVector2d x = AcGeVector2d::kXAxis;
    const AcGeVector2d y = AcGeVector2d::kYAxis;
    // End point of the arc facing away, closest to the circle.
    const AcGeVector2d turnedAway(5 + std::sqrt(0.5), std::sqrt(0.5));
    // Expected points come from the line of centres or from an end. For the circle of radius 5
    // around the segment, the end (1, 0) is 4 away from (5, 0). For the turned-away arc the
    // distance to the origin grows towards its middle, so an end at about (5.707, 0.707) wins,
    // with a gap of about 5.751 - 1 = 4.751.
    const std::vector<PairCase> cases = {
        {"circle and line", share(AcGeCircArc2d(AcGePoint2d(0, 0), 1)), share(AcGeLineSeg2d(AcGePoint2d(3, -1), AcGePoint2d(3, 1))), {1, 0}, {3, 0}},
        {"circle around a segment", share(AcGeCircArc2d(AcGePoint2d(0, 0), 5)), share(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(1, 0))), {5, 0}, {1, 0}},
        {"circle and arc", share(AcGeCircArc2d(AcGePoint2d(0, 0), 1)), share(AcGeCircArc2d(AcGePoint2d(5, 0), 1, kPi / 2, 3 * kPi / 2)), {1, 0}, {4, 0}},
        {"circle and arc turned away", share(AcGeCircArc2d(AcGePoint2d(0, 0), 1)), share(AcGeCircArc2d(AcGePoint2d(5, 0), 1, -kPi / 4, kPi / 4)), AcGePoint2d::kOrigin + turnedAway.normal(), AcGePoint2d::kOrigin + turnedAway},
        {"two circles", share(AcGeCircArc2d(AcGePoint2d(0, 0), 1)), share(AcGeCircArc2d(AcGePoint2d(4, 0), 1)), {1, 0}, {3, 0}},
        {"circle inside a circle", share(AcGeCircArc2d(AcGePoint2d(0, 0), 3)), share(AcGeCircArc2d(AcGePoint2d(1, 0), 1)), {3, 0}, {2, 0}},
        {"segments", share(AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(2, 0))), share(AcGeLineSeg2d(AcGePoint2d(3, 1), AcGePoint2d(3, 5))), {2, 0}, {3, 1}},
        {"circle and ellipse", share(AcGeCircArc2d(AcGePoint2d(0, 0), 1)), share(AcGeEllipArc2d(AcGePoint2d(5, 0), x, y, 2, 1)), {1, 0}, {3, 0}},
        {"spline circle and line", share(geotest::nurbsCircle(AcGePoint2d(0, 0), 1)), share(AcGeLineSeg2d(AcGePoint2d(-1, 3), AcGePoint2d(1, 3))), {0, 1}, {0, 3}},
        {"ellipse and clockwise ellipse", share(AcGeEllipArc2d(AcGePoint2d(0, 0), x, y, 2, 1)), share(AcGeEllipArc2d(AcGePoint2d(0, 5), x, -y, 1, 2)), {0, 1}, {0, 3}},
    };
    for (const PairCase& c : cases)
        for (bool swapped : {false, true})
        {
            const AcGeCurve2d& a = swapped ? *c.b : *c.a;
            const AcGeCurve2d& b = swapped ? *c.a : *c.b;
            // The expected points are exchanged together with the curves, so ea stays on the curve
            // the call is made on.
            const AcGePoint2d ea = swapped ? c.onB : c.onA;
            const AcGePoint2d eb = swapped ? c.onA : c.onB;
            AcGePoint2d onB;
            const AcGePoint2d onA = a.closestPointTo(b, onB);
            const std::string label = c.name + (swapped ? " (swapped)" : "");
            // The pair is unique in every case except the turned-away arc,
            // where only the distance is.
            EXPECT_NEAR(onA.distanceTo(onB), ea.distanceTo(eb), 1e-9) << label;
            if (c.name != "circle and arc turned away")
            {
                // The points get a looser bound than the distance, because near a smooth minimum
                // the gap changes with the square of the offset: a slip of 1e-6 along a curve
                // alters it by something of the order of 1e-12.
                EXPECT_LE(onA.distanceTo(ea), 1e-6) << label << ": " << str(onA);
                EXPECT_LE(onB.distanceTo(eb), 1e-6) << label << ": " << str(onB);
            }
            // A right distance does not prove that the points belong to the curves, so this also
            // runs for the case whose position is left open.
            EXPECT_TRUE(a.isOn(onA, AcGeTol())) << label;
            EXPECT_TRUE(b.isOn(onB, AcGeTol())) << label;
        }
}

TEST(AcGeCurve2d, ClosestPairOfCrossingCurvesIsACommonPoint)
{
    const AcGeCircArc2d c(AcGePoint2d(0, 0), 1);
    const AcGeLineSeg2d l(AcGePoint2d(0, 0), AcGePoint2d(3, 0));
    const AcGeEllipArc2d e(AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 2, 0.5);
    AcGePoint2d other;
    EXPECT_LE(c.closestPointTo(l, other).distanceTo(other), 1e-10);
    EXPECT_LE(e.closestPointTo(c, other).distanceTo(other), 1e-10);
}
