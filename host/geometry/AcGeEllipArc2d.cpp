/*
 * Builds, evaluates, inverts and transforms an elliptical arc held as a center, two perpendicular
 * unit axes, two radii and a parameter interval. The constructors with arguments go through set(),
 * which squares up the axes that evaluation and inversion rely on. paramOf() runs the other way
 * from evalPoint(): it projects the point on the axes, lets paramOfLocal() turn that into an
 * angle, and evaluates the angle again to check it. transformBy() and reverseParam() change axes
 * and bounds together, so a parameter taken before either call may name another point afterwards.
 */
#include "host/geometry/AcGeEllipArc2d.h"

#include "host/geometry/AcGeMatrix2d.h"
#include "host/geometry/AcGeNumerics.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/IntervalSplit.h"

#include <algorithm>
#include <cmath>

using AcGeParam::kTwoPi;

namespace
{
// Positive when b lies counter-clockwise of a, zero when they are parallel: (1,0) with (0,1) gives
// 1, with (0,-1) gives -1.
double cross(const AcGeVector2d& a, const AcGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}
}

AcGeEllipArc2d::AcGeEllipArc2d() = default;

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                               const AcGeVector2d& minorAxis, double majorRadius, double minorRadius)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                               const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                               double startAngle, double endAngle)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                                    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius)
{
    return set(center, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, kTwoPi);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                                    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAngle, double endAngle)
{
    m_center = center;
    const double len = majorAxis.length();
    // A zero-length axis has no direction to normalize, so the x axis stands in and no division by
    // zero happens.
    m_major = len > 0.0 ? majorAxis / len : AcGeVector2d::kXAxis;
    const AcGeVector2d left(-m_major.y, m_major.x);
    // The minor axis is rebuilt from the major one and only its side is taken from the caller, so
    // the pair is exactly perpendicular and of unit length even for a skewed input such as (1,0)
    // and (3,-2), which gives (0,-1).
    m_minor = cross(m_major, minorAxis) < 0.0 ? -left : left;
    // Signs are dropped but the radii are not sorted, so m_a may be the smaller one; code that
    // needs the smaller or larger radius takes min or max.
    m_a = std::fabs(majorRadius);
    m_b = std::fabs(minorRadius);
    m_lower = startAngle;
    m_upper = AcGeParam::arcEndParam(startAngle, endAngle);
    return *this;
}

bool AcGeEllipArc2d::isClockWise() const
{
    return cross(m_major, m_minor) < 0.0;
}

bool AcGeEllipArc2d::isCircular(const AcGeTol& tol) const
{
    return std::fabs(m_a - m_b) <= tol.equalPoint();
}

AcGePoint2d AcGeEllipArc2d::startPoint() const
{
    return evalPoint(m_lower);
}

AcGePoint2d AcGeEllipArc2d::endPoint() const
{
    return evalPoint(m_upper);
}

AcGeEntity2d* AcGeEllipArc2d::copy() const
{
    return new AcGeEllipArc2d(*this);
}

AcGeEntity2d& AcGeEllipArc2d::transformBy(const AcGeMatrix2d& m)
{
    // The images of the semi-axes are conjugate semi-diameters P, Q of the
    // image: c + cos t P + sin t Q.  Their principal directions are at t0
    // with tan 2 t0 = 2 P.Q / (|P|^2 - |Q|^2), and the image is
    // c + cos(t - t0) P' + sin(t - t0) Q'.
    const AcGeVector2d p = m * (m_major * m_a);
    const AcGeVector2d q = m * (m_minor * m_b);
    const double pq = p.dotProduct(q);
    // atan2 picks the root that puts the longer semi-axis in P', and copes with equal lengths.
    // Stretching the unit circle by 2 in y gives P = (1,0), Q = (0,2), so t0 is pi/2, P' = (0,2)
    // and Q' = (-1,0): the radii become 2 and 1.
    const double t0 = 0.5 * std::atan2(2.0 * pq, p.lengthSqrd() - q.lengthSqrd());
    const AcGeVector2d pp = p * std::cos(t0) + q * std::sin(t0);
    const AcGeVector2d qq = q * std::cos(t0) - p * std::sin(t0);
    m_center = m * m_center;
    m_a = pp.length();
    m_b = qq.length();
    // When the image shrinks to a point there is no direction to take, so the previous major axis
    // stays.
    if (m_a > 0.0)
        m_major = pp / m_a;
    const AcGeVector2d left(-m_major.y, m_major.x);
    // A mirroring matrix makes the cross product change sign, which flips the minor side and so
    // the direction of travel. Deriving the axis from m_major also keeps it valid when the image
    // is flat and qq is zero.
    m_minor = cross(pp, qq) < 0.0 ? -left : left;
    // Both bounds move by the same t0, so the sweep is kept and the arc still starts and ends at
    // the images of its old end points.
    m_lower -= t0;
    m_upper -= t0;
    return *this;
}

void AcGeEllipArc2d::getInterval(AcGeInterval& interval) const
{
    interval.set(m_lower, m_upper);
}

bool AcGeEllipArc2d::setInterval(const AcGeInterval& interval)
{
    // A half-open range cannot bound an arc; it is refused before anything is changed.
    if (!interval.isBounded())
        return false;
    m_lower = interval.lowerBound();
    m_upper = interval.upperBound();
    return true;
}

bool AcGeEllipArc2d::setInterval()
{
    // Restores the full ellipse starting at the major axis, whatever the start was before.
    m_lower = 0.0;
    m_upper = kTwoPi;
    return true;
}

AcGePoint2d AcGeEllipArc2d::evalPoint(double param) const
{
    return m_center + m_major * (m_a * std::cos(param)) + m_minor * (m_b * std::sin(param));
}

AcGePoint2d AcGeEllipArc2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const
{
    const double c = std::cos(param);
    const double s = std::sin(param);
    // Row k holds the factors of U and V in the k-th derivative. Differentiating turns the angle
    // by a quarter, so the rows repeat after four and k % 4 serves any order; the fifth derivative
    // uses row 1 again.
    const double cs[4][2] = {{c, s}, {-s, c}, {-c, -s}, {s, -c}};
    // The array is resized to the requested count, and a negative count leaves it empty.
    derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
    for (int k = 1; k <= numDeriv; ++k)
        derivArray[k - 1] = m_major * (m_a * cs[k % 4][0]) + m_minor * (m_b * cs[k % 4][1]);
    return m_center + m_major * (m_a * c) + m_minor * (m_b * s);
}

double AcGeEllipArc2d::paramOfLocal(double x, double y, double slack) const
{
    // Dividing by the radii maps the ellipse to the unit circle, where atan2 gives the parameter
    // and not the polar angle. With radii 2 and 1, the point (1.414, 0.707) becomes (0.707, 0.707)
    // and so pi/4, though its polar angle is about 26.6 degrees. A zero radius contributes 0.
    const double u = m_a > 0.0 ? x / m_a : 0.0;
    const double v = m_b > 0.0 ? y / m_b : 0.0;
    return AcGeParam::angleInRange(std::atan2(v, u), m_lower - slack);
}

bool AcGeEllipArc2d::containsParam(double param, const AcGeTol& tol) const
{
    const double small = std::min(m_a, m_b);
    // The point moves at least the smaller radius per unit of parameter, so this slack is the
    // widest that the point tolerance can justify. No turns are removed here: the caller brings
    // param into the arc's range first.
    const double slack = small > 0.0 ? tol.equalPoint() / small : 0.0;
    return param >= m_lower - slack && param <= m_upper + slack;
}

double AcGeEllipArc2d::paramOf(const AcGePoint2d& point, const AcGeTol& tol) const
{
    const AcGeVector2d v = point - m_center;
    const double small = std::min(m_a, m_b);
    // A flat ellipse has no usable angle, so the numeric search handles it; the negated test also
    // catches NaN.
    if (!(small > 0.0))
        return AcGeNumerics::closestParam(*this, point);
    // On the ellipse the eccentric angle is exact; off it only the foot of
    // the perpendicular means anything.
    const double slack = std::min(tol.equalPoint() / small, 1e-6);
    // The slack keeps a point that rounding puts just before the start from landing almost a full
    // turn later, and max() then pulls it up to the start: with m_lower 0, an angle of -1e-12
    // gives 0, not nearly 2 pi. The result is not limited by m_upper.
    const double t = std::max(paramOfLocal(v.dotProduct(m_major), v.dotProduct(m_minor), slack), m_lower);
    // The relative term lets points with large coordinates pass, where rounding alone can exceed
    // equalPoint.
    if (evalPoint(t).distanceTo(point) <= std::max(tol.equalPoint(), 1e-9 * (m_a + point.asVector().length())))
        return t;
    return AcGeNumerics::closestParam(*this, point);
}

bool AcGeEllipArc2d::isClosed(const AcGeTol& tol) const
{
    const double big = std::max(m_a, m_b);
    // The point moves at most the larger radius per unit of parameter, so a gap within this slack
    // is no longer than the point tolerance.
    const double slack = big > 0.0 ? tol.equalPoint() / big : 0.0;
    return m_upper - m_lower >= kTwoPi - slack || startPoint().isEqualTo(endPoint(), tol);
}

void AcGeEllipArc2d::getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const
{
    // A piece lies on the same ellipse, so the two bounds are the members handed over to be cut.
    SplitCopiesAt(*this, &AcGeEllipArc2d::m_lower, &AcGeEllipArc2d::m_upper, param, piece1, piece2);
}

AcGeCurve2d& AcGeEllipArc2d::reverseParam()
{
    // As for a circular arc: the other minor side maps t to -t.
    m_minor.negate();
    // Negating swaps the roles of the bounds: [0.5, 2] becomes [-2, -0.5], and the old end point
    // is now the start. One common shift then moves both, which keeps the sweep.
    const double lower = -m_upper;
    const double upper = -m_lower;
    const double shift = AcGeParam::normalizeAngle(lower) - lower;
    m_lower = lower + shift;
    m_upper = upper + shift;
    return *this;
}

AcGeBoundBlock2d AcGeEllipArc2d::boundBlock() const
{
    AcGeBoundBlock2d box(startPoint(), endPoint());
    // x(t) = cx + a cos t Ux + b sin t Vx is extreme where
    // tan t = (b Vx) / (a Ux), and half a turn further; the same for y.
    const double angles[2] = {std::atan2(m_b * m_minor.x, m_a * m_major.x),
                              std::atan2(m_b * m_minor.y, m_a * m_major.y)};
    // The end points alone miss a bulge between them. Each extreme is moved to its first
    // occurrence at or after the start and counts if the arc reaches it. For a unit quarter circle
    // from 0 to pi/2, the extremes at 0 and pi/2 count, those at pi and 3 pi/2 do not, and the box
    // is (0,0) to (1,1).
    for (double angle : angles)
        for (double t : {angle, angle + AcGeParam::kPi})
        {
            const double inRange = AcGeParam::angleInRange(t, m_lower);
            if (inRange <= m_upper)
                box.extend(evalPoint(inRange));
        }
    return box;
}
