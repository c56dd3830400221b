/*
 * Implements rotation, normalisation, angles and tolerant comparisons of 2D vectors. The direction
 * tests first bring vectors to unit length, or divide by their lengths, so equalVector limits a
 * difference in direction whatever the magnitudes.
 */
#include "host/geometry/AcGeVector2d.h"

#include "host/geometry/AcGeMatrix2d.h"

#include <cmath>

const AcGeVector2d AcGeVector2d::kIdentity(1.0, 1.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);

namespace
{
const double kTwoPi = 6.283185307179586476925286766559;

// Direction of v, or v itself when it has none: comparisons of directions
// must not depend on the caller's equalVector twice.
AcGeVector2d unit(const AcGeVector2d& v)
{
    const double len = v.length();
    return len > 0.0 ? v / len : v;
}
}

AcGeVector2d& AcGeVector2d::rotateBy(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both components are computed from the old x and y before set() stores either one.
    return set(c * x - s * y, s * x + c * y);
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m)
{
    *this = m * *this;
    return *this;
}

double AcGeVector2d::length() const
{
    return std::hypot(x, y);
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const
{
    const double len = length();
    // The separate zero test still prevents a division by zero if equalVector has been set
    // negative.
    if (len <= tol.equalVector() || len == 0.0)
        return *this;
    return {x / len, y / len};
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol)
{
    *this = normal(tol);
    return *this;
}

double AcGeVector2d::angle() const
{
    const double a = std::atan2(y, x);
    // atan2 returns values from -pi to pi: (0, -1) gives -pi/2, which becomes 3pi/2. A tiny
    // negative angle can round up to 2pi itself.
    return a < 0.0 ? a + kTwoPi : a;
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const
{
    // atan2 of cross and dot keeps full precision near 0 and pi, where acos
    // of the normalised dot product loses half the digits.
    if (x == v.x && y == v.y)
        return 0.0;
    // The absolute cross product removes the turning sense: (1, 0) to (0, -1) gives atan2(1, 0) =
    // pi/2.
    return std::atan2(std::fabs(x * v.y - y * v.x), x * v.x + y * v.y);
}

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const
{
    return length() <= tol.equalVector();
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    // (3, 0) and (5, 0) both reduce to (1, 0) and match. Two zero vectors also match, since unit()
    // leaves them unchanged.
    return (unit(*this) - unit(v)).length() <= tol.equalVector();
}

bool AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    return isCodirectionalTo(v, tol) || isCodirectionalTo(-v, tol);
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    const double la = length();
    const double lb = v.length();
    if (la == 0.0 || lb == 0.0)
        return false;
    // This is the absolute cosine of the angle between the vectors, hence the zero lengths refused
    // above.
    return std::fabs(dotProduct(v)) / (la * lb) <= tol.equalVector();
}
