/*
 * Represents a 2D segment as a carrier line, a base point plus a direction, limited by a parameter
 * interval. End points, midpoint and bounds all come from evaluating the carrier at the interval's
 * limits. Trimming therefore changes only the interval, while transforming changes only the
 * carrier.
 */
#include "host/geometry/AcGeLineSeg2d.h"

#include "host/geometry/AcGeMatrix2d.h"
#include "host/geometry/IntervalSplit.h"

#include <algorithm>
#include <cmath>

AcGeLineSeg2d::AcGeLineSeg2d() = default;

AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end)
{
    set(start, end);
}

AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& point, const AcGeVector2d& direction)
{
    set(point, direction);
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGePoint2d& end)
{
    return set(start, end - start);
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& point, const AcGeVector2d& direction)
{
    m_base = point;
    m_direction = direction;
    // Any earlier trimming is dropped: the new segment covers exactly one direction vector from
    // the base.
    m_lower = 0.0;
    m_upper = 1.0;
    return *this;
}

AcGePoint2d AcGeLineSeg2d::startPoint() const
{
    return evalPoint(m_lower);
}

AcGePoint2d AcGeLineSeg2d::endPoint() const
{
    return evalPoint(m_upper);
}

AcGePoint2d AcGeLineSeg2d::midPoint() const
{
    return evalPoint(0.5 * (m_lower + m_upper));
}

bool AcGeLineSeg2d::isKindOf(AcGe::EntityId id) const
{
    return id == AcGe::kLinearEnt2d || AcGeCurve2d::isKindOf(id);
}

AcGeEntity2d* AcGeLineSeg2d::copy() const
{
    // The caller receives a new heap object and has to delete it.
    return new AcGeLineSeg2d(*this);
}

AcGeEntity2d& AcGeLineSeg2d::transformBy(const AcGeMatrix2d& m)
{
    // The interval stays valid because an affine map keeps parameters: m * (base + t * d) equals m
    // * base + t * (m * d).
    m_base = m * m_base;
    m_direction = m * m_direction;
    return *this;
}

void AcGeLineSeg2d::getInterval(AcGeInterval& interval) const
{
    interval.set(m_lower, m_upper);
}

bool AcGeLineSeg2d::setInterval(const AcGeInterval& interval)
{
    // An interval with an open end is refused and the current limits stay untouched.
    if (!interval.isBounded())
        return false;
    m_lower = interval.lowerBound();
    m_upper = interval.upperBound();
    return true;
}

bool AcGeLineSeg2d::setInterval()
{
    m_lower = 0.0;
    m_upper = 1.0;
    return true;
}

AcGePoint2d AcGeLineSeg2d::evalPoint(double param) const
{
    return m_base + m_direction * param;
}

AcGePoint2d AcGeLineSeg2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const
{
    // Slot 0 holds the first derivative, not the point. A line's higher derivatives are zero, and
    // a count of zero or less empties the array.
    derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
    for (int k = 0; k < numDeriv; ++k)
        derivArray[k] = k == 0 ? m_direction : AcGeVector2d();
    return evalPoint(param);
}

double AcGeLineSeg2d::length(double fromParam, double toParam, double) const
{
    // Direction (3,4) has speed 5, so parameters 0 to 0.5 span 2.5, in either order.
    return m_direction.length() * std::fabs(toParam - fromParam);
}

double AcGeLineSeg2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    const double speed = m_direction.length();
    // Written as a negation so that a NaN speed also returns the start parameter instead of
    // reaching the division.
    if (!(speed > 0.0))
        return datumParam;
    const double t = datumParam + (posParamDir ? len : -len) / speed;
    // A length that runs past an end stops at that end.
    return std::min(std::max(t, m_lower), m_upper);
}

AcGePoint2d AcGeLineSeg2d::closestPointTo(const AcGePoint2d& point, const AcGeTol&) const
{
    return evalPoint(std::min(std::max(paramOf(point), m_lower), m_upper));
}

double AcGeLineSeg2d::paramOf(const AcGePoint2d& point, const AcGeTol&) const
{
    const double len2 = m_direction.lengthSqrd();
    // On a zero-length segment every parameter gives the same point, so the lower limit serves.
    // Otherwise the result is not clamped and may lie outside the interval; closestPointTo() does
    // the clamping.
    if (!(len2 > 0.0))
        return m_lower;
    return m_direction.dotProduct(point - m_base) / len2;
}

void AcGeLineSeg2d::getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const
{
    SplitCopiesAt(*this, &AcGeLineSeg2d::m_lower, &AcGeLineSeg2d::m_upper, param, piece1, piece2);
}

AcGeCurve2d& AcGeLineSeg2d::reverseParam()
{
    // The point at t moves to lower + upper - t: same interval, the other
    // way.
    m_base = m_base + m_direction * (m_lower + m_upper);
    // The direction is negated only after the base has moved, because that step needs the old one.
    // With base 0, direction d and interval 1 to 3, the base becomes 4d, and t = 1 now gives 3d,
    // the former end.
    m_direction.negate();
    return *this;
}

AcGeBoundBlock2d AcGeLineSeg2d::boundBlock() const
{
    return AcGeBoundBlock2d(startPoint(), endPoint());
}
