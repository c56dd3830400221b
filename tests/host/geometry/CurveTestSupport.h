#pragma once
// Checks and fixtures the curve tests share.
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeCurve2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace geotest
{
inline std::unique_ptr<AcGeCurve2d> clone(const AcGeCurve2d& c)
{
    return std::unique_ptr<AcGeCurve2d>(static_cast<AcGeCurve2d*>(c.copy()));
}

inline AcGeInterval intervalOf(const AcGeCurve2d& c)
{
    AcGeInterval i;
    c.getInterval(i);
    return i;
}

inline std::string str(const AcGePoint2d& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Both pieces keep the whole curve's parameters: each evaluates, over its
// own interval, to the whole curve's points.
inline void expectSplitMatches(const AcGeCurve2d& c, double t, double tol = 1e-9)
{
    AcGeCurve2d* p1 = nullptr;
    AcGeCurve2d* p2 = nullptr;
    c.getSplitCurves(t, p1, p2);
    std::unique_ptr<AcGeCurve2d> a(p1);
    std::unique_ptr<AcGeCurve2d> b(p2);
    ASSERT_TRUE(a && b) << "split at " << t;
    const AcGeInterval whole = intervalOf(c);
    EXPECT_DOUBLE_EQ(intervalOf(*a).lowerBound(), whole.lowerBound());
    EXPECT_NEAR(intervalOf(*a).upperBound(), t, 1e-12);
    EXPECT_NEAR(intervalOf(*b).lowerBound(), t, 1e-12);
    EXPECT_DOUBLE_EQ(intervalOf(*b).upperBound(), whole.upperBound());
    for (int k = 0; k <= 10; ++k)
    {
        const double u = whole.lowerBound() + (t - whole.lowerBound()) * k / 10.0;
        const double v = t + (whole.upperBound() - t) * k / 10.0;
        EXPECT_LE(a->evalPoint(u).distanceTo(c.evalPoint(u)), tol) << "piece 1 at " << u;
        EXPECT_LE(b->evalPoint(v).distanceTo(c.evalPoint(v)), tol) << "piece 2 at " << v;
    }
}

// The closest point is no farther than its neighbours on the curve and than
// the curve's end points.
inline void expectClosestIsLocalMinimum(const AcGeCurve2d& c, const AcGePoint2d& p)
{
    const AcGePoint2d q = c.closestPointTo(p);
    const double t = c.paramOf(q);
    const double d = p.distanceTo(q);
    const AcGeInterval range = intervalOf(c);
    const double h = 1e-4 * range.length();
    for (double u : {t - h, t + h, range.lowerBound(), range.upperBound()})
    {
        if (range.contains(u))
        {
            EXPECT_LE(d, p.distanceTo(c.evalPoint(u)) + 1e-12) << "from " << str(p) << " at " << u;
        }
    }
}

// A circle as a rational quadratic spline of four quarter arcs.
inline AcGeNurbCurve2d nurbsCircle(const AcGePoint2d& c, double r)
{
    const double w = std::sqrt(0.5);
    const double xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    AcGePoint2dArray points;
    AcGeDoubleArray weights;
    for (int i = 0; i < 9; ++i)
    {
        points.append(AcGePoint2d(c.x + r * xy[i][0], c.y + r * xy[i][1]));
        weights.append(i % 2 ? w : 1.0);
    }
    const double k[12] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    return AcGeNurbCurve2d(2, AcGeKnotVector(12, k), points, weights);
}

// A clamped cubic through an S-shaped polygon.
inline AcGeNurbCurve2d openCubic()
{
    AcGePoint2dArray points;
    const double xy[6][2] = {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, -1}, {7, 1}};
    for (const auto& p : xy)
        points.append(AcGePoint2d(p[0], p[1]));
    const double k[10] = {0, 0, 0, 0, 1, 2.5, 3, 3, 3, 3};
    return AcGeNurbCurve2d(3, AcGeKnotVector(10, k), points);
}

// A closed figure eight: a periodic cubic over the polygon
// (-2, 1) (-2, -1) (2, 1) (2, -1), which is symmetric through the origin, so
// the curve crosses itself there.
inline AcGeNurbCurve2d figureEight()
{
    AcGePoint2dArray points;
    points.append(AcGePoint2d(-2, 1));
    points.append(AcGePoint2d(-2, -1));
    points.append(AcGePoint2d(2, 1));
    points.append(AcGePoint2d(2, -1));
    const double k[5] = {0, 1, 2, 3, 4};
    return AcGeNurbCurve2d(3, AcGeKnotVector(5, k), points, true);
}

// Sets the global tolerances for the scope of a test.
class ScopedTolerance
{
public:
    ScopedTolerance(double equalPoint, double equalVector) : m_saved(AcGeContext::gTol)
    {
        AcGeContext::gTol.setEqualPoint(equalPoint);
        AcGeContext::gTol.setEqualVector(equalVector);
    }
    ~ScopedTolerance() { AcGeContext::gTol = m_saved; }
    ScopedTolerance(const ScopedTolerance&) = delete;
    ScopedTolerance& operator=(const ScopedTolerance&) = delete;

private:
    AcGeTol m_saved;
};
}
