#pragma once
// Small planar helpers shared by the element code.
#include <cmath>

#include "host/geometry/AcGePoint2d.h"

// False for NaN and the infinities (all exponent bits set).
inline bool IsFiniteValue(double value)
{
    return std::isfinite(value);
}

// The point of segment [a, b] closest to p; a degenerate segment gives a.
inline AcGePoint2d ClosestOnSegment(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& p)
{
    const AcGeVector2d ab = b - a;
    const double lengthSqrd = ab.lengthSqrd();
    if (!(lengthSqrd > 0.0))
        return a;
    double t = (p - a).dotProduct(ab) / lengthSqrd;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return a + ab * t;
}

inline double DistanceToSegment(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& p)
{
    return p.distanceTo(ClosestOnSegment(a, b, p));
}

// An angle taken by half turns into [0, pi): the direction of a line or an
// axis, whichever way round it is drawn.
inline double HalfTurn(double angle)
{
    const double pi = 3.14159265358979323846;
    while (angle < 0.0)
        angle += pi;
    while (angle >= pi)
        angle -= pi;
    return angle;
}

// The counter-clockwise angle about +Z from u to v, in [0, 2 pi).
inline double CounterClockwiseAngle(const AcGeVector2d& u, const AcGeVector2d& v)
{
    const double twoPi = 6.28318530717958647692;
    double angle = std::atan2(u.x * v.y - u.y * v.x, u.dotProduct(v));
    if (angle < 0.0)
        angle += twoPi;
    return angle;
}
