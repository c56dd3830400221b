/*
 * Checks elliptical arcs whose parameter t gives the centre plus the major axis times a cos t plus
 * the minor axis times b sin t. The tests follow that parameter through length, inversion, bounds,
 * splitting, narrowing, affine maps and reversal. Several use one tilted, off-centre ellipse, with
 * its minor axis on either side, so that mistakes in axis or direction show up in the coordinates.
 */
#include "host/geometry/AcGeEllipArc2d.h"

#include "host/geometry/AcGeMatrix2d.h"
#include "host/geometry/AcGeParam.h"
#include "tests/host/geometry/CurveTestSupport.h"

#include <boost/math/special_functions/ellint_2.hpp>
#include <gtest/gtest.h>

#include <cmath>

using AcGeParam::kPi;
using AcGeParam::kTwoPi;
using geotest::intervalOf;
using geotest::str;

namespace
{
// The major axis points along 45 degrees. The clockwise variant takes (1, -1) as minor axis in
// place of (-1, 1), which is a quarter turn to the right of the major one.
AcGeEllipArc2d ellipse(bool clockwise, double lo = 0.0, double hi = kTwoPi)
{
    const AcGeVector2d major = AcGeVector2d(1, 1).normal();
    const AcGeVector2d minor = clockwise ? AcGeVector2d(1, -1).normal() : AcGeVector2d(-1, 1).normal();
    return AcGeEllipArc2d(AcGePoint2d(2, -1), major, minor, 3.0, 1.5, lo, hi);
}
}

TEST(AcGeEllipArc2d, PerimeterMatchesTheEllipticIntegral)
{
    // The integral takes the modulus k = sqrt(1 - b^2 / a^2), not its square: for 3 x 1.5 that is
    // sqrt(0.75), multiplied by 4 a = 12. The 5 x 0.01 case is almost flat, with a perimeter close
    // to 20, and strains the integration at its sharp ends.
    struct Case
    {
        double a;
        double b;
        double perimeter;
    };
    // 4 a E(e), and a published value for 2 x 1.
    const Case cases[] = {
        {2.0, 1.0, 9.688448220547675},
        {3.0, 1.5, 12 * boost::math::ellint_2(std::sqrt(1 - 0.25))},
        {5.0, 0.01, 20 * boost::math::ellint_2(std::sqrt(1 - 0.01 * 0.01 / 25))},
        {1.0, 1.0, kTwoPi},
    };
    for (const Case& c : cases)
    {
        const AcGeEllipArc2d e(AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, c.a, c.b);
        EXPECT_NEAR(e.length(0.0, kTwoPi), c.perimeter, 1e-9 * c.perimeter) << c.a << " x " << c.b;
    }
}

TEST(AcGeEllipArc2d, ParameterIsTheParametricAngleNotThePolarAngle)
{
    const AcGeEllipArc2d e(AcGePoint2d(0, 0), AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 4.0, 1.0);
    for (double t : {0.3, 1.2, 2.0, 3.5, 5.9})
    {
        const AcGePoint2d p = e.evalPoint(t);
        // atan2 returns negative angles for the lower half, so they are brought into one turn
        // before being compared with parameters such as 3.5 and 5.9.
        const double polar = AcGeParam::normalizeAngle(std::atan2(p.y, p.x));
        EXPECT_NEAR(AcGeParam::ellipseAngleOfParam(t, 4.0, 1.0), polar, 1e-12) << t;
        EXPECT_NEAR(AcGeParam::ellipseParamOfAngle(polar, 4.0, 1.0), t, 1e-12) << t;
        // For a 4 x 1 ellipse the tangents differ by the factor b / a. At t = 0.3 the tangent
        // drops from about 0.309 to 0.077, a polar angle of about 0.077.
        EXPECT_NEAR(std::tan(polar), 0.25 * std::tan(t), 1e-9 * (1 + std::fabs(std::tan(t))));
    }
}

TEST(AcGeEllipArc2d, ClockwiseAxesAreHandledEverywhere)
{
    for (bool clockwise : {false, true})
    {
        const AcGeEllipArc2d e = ellipse(clockwise, 1.0, 4.0);
        EXPECT_EQ(e.isClockWise(), clockwise);
        // The minor axis is what sin t follows.
        const AcGePoint2d top = e.evalPoint(kPi / 2);
        EXPECT_TRUE(top.isEqualTo(e.center() + e.minorAxis() * 1.5)) << str(top);
        for (double t : {1.0, 2.0, 3.3, 4.0})
            EXPECT_NEAR(e.paramOf(e.evalPoint(t)), t, 1e-10) << clockwise << " " << t;
        for (const AcGePoint2d& p : {AcGePoint2d(6, 4), AcGePoint2d(2, -1.2), AcGePoint2d(-3, 0), AcGePoint2d(0, -5)})
            geotest::expectClosestIsLocalMinimum(e, p);
        geotest::expectSplitMatches(e, 2.5);

        // The box holds dense samples and touches them.
        const AcGeBoundBlock2d box = e.boundBlock();
        // Containing the samples would also hold for a box that is too large, so the right side
        // must also be reached by the arc. Samples 0.001 apart in t come well within the 1e-5
        // allowed.
        double xmax = -1e300;
        for (int k = 0; k <= 3000; ++k)
        {
            const AcGePoint2d p = e.evalPoint(1.0 + 3.0 * k / 3000);
            // Swells a temporary copy, so the box compared after the loop keeps its own size.
            EXPECT_TRUE(AcGeBoundBlock2d(box).swell(1e-12).contains(p));
            xmax = std::max(xmax, p.x);
        }
        EXPECT_NEAR(box.maxPoint().x, xmax, 1e-5);
    }
}

TEST(AcGeEllipArc2d, SetIntervalTakesTheHostParametersExactly)
{
    AcGeEllipArc2d e;
    e.set(AcGePoint2d(1, 1), AcGeVector2d(0, 2), AcGeVector2d(1, 0), 2.0, 1.0, 0.0, kTwoPi);
    const AcGePoint2d at = e.evalPoint(2.2);
    ASSERT_TRUE(e.setInterval(AcGeInterval(1.7, 2.9)));
    // Narrowing the interval must not shift the parameter: 2.2 still names the same point, and
    // both ends come back as given.
    EXPECT_TRUE(e.evalPoint(2.2).isEqualTo(at));
    EXPECT_DOUBLE_EQ(e.startAng(), 1.7);
    EXPECT_DOUBLE_EQ(e.endAng(), 2.9);
    EXPECT_FALSE(e.isClosed());
    // evalPoint also accepts a parameter outside the interval; the point at 1.0 is on the full
    // ellipse but not on the arc from 1.7 to 2.9.
    EXPECT_FALSE(e.isOn(e.evalPoint(1.0)));
    EXPECT_TRUE(e.isOn(e.evalPoint(2.0)));
    // Turning from (0, 2) to (1, 0) goes to the right, hence clockwise.
    EXPECT_TRUE(e.isClockWise());
}

TEST(AcGeEllipArc2d, TransformByKeepsThePointsForAnyAffineMatrix)
{
    const AcGeEllipArc2d e = ellipse(true, 0.5, 3.0);
    AcGeMatrix2d shear;
    // The two axes have a dot product of 2 * 0.3 + 0.5 * 1 = 1.1, so the images of the ellipse's
    // axes are not perpendicular in general and new ones must be found.
    shear.setCoordSystem(AcGePoint2d(1, 2), AcGeVector2d(2, 0.5), AcGeVector2d(0.3, 1));
    for (const AcGeMatrix2d& m : {AcGeMatrix2d::rotation(1.1), shear})
    {
        AcGeEllipArc2d f(e);
        f.transformBy(m);
        EXPECT_NEAR(f.majorAxis().dotProduct(f.minorAxis()), 0.0, 1e-12);
        AcGeInterval i = intervalOf(f);
        for (int k = 0; k <= 4; ++k)
        {
            // New axes can shift the parameter by a constant, so points are matched by their
            // fraction of the interval. For k = 2 the middle of the new interval is compared with
            // u = 1.75 on the old arc.
            const double t = i.lowerBound() + i.length() * k / 4;
            const double u = 0.5 + 2.5 * k / 4;
            EXPECT_TRUE(f.evalPoint(t).isEqualTo(m * e.evalPoint(u))) << k;
        }
    }
}

TEST(AcGeEllipArc2d, ReverseTraversesTheSamePointsBackwards)
{
    // The range from 5.0 to 7.5 passes 2 pi, so reversal has to cope with the wrap.
    const AcGeEllipArc2d e = ellipse(false, 5.0, 7.5);
    AcGeEllipArc2d r(e);
    r.reverseParam();
    EXPECT_TRUE(r.startPoint().isEqualTo(e.endPoint()));
    EXPECT_TRUE(r.endPoint().isEqualTo(e.startPoint()));
    EXPECT_NEAR(r.length(r.startAng(), r.endAng()), e.length(5.0, 7.5), 1e-10);
    EXPECT_TRUE(r.isOn(e.evalPoint(6.0)));
    // Mirroring t to -t would make the start -7.5; the start must be reported within one turn, as
    // two added turns would give with about 5.07.
    EXPECT_LT(r.startAng(), kTwoPi);
    EXPECT_GE(r.startAng(), 0.0);
}
