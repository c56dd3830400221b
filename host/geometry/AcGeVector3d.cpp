/*
 * Implements the length, direction, angle and comparison functions of a 3D vector. The tolerance
 * tests measure against equalVector, while the local helper unit scales without a tolerance. The
 * signed angle builds on the unsigned one, and the parallel test runs the codirectional test on v
 * and on -v.
 */
#include "host/geometry/AcGeVector3d.h"

#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGeNumerics.h"

#include <cmath>

const AcGeVector3d AcGeVector3d::kIdentity(1.0, 1.0, 1.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

namespace
{
const double kTwoPi = 6.283185307179586476925286766559;

// Unlike normal, this applies no tolerance, so a very short vector still yields its direction; one
// whose length computes to 0 comes back unchanged.
AcGeVector3d unit(const AcGeVector3d& v)
{
    const double len = v.length();
    return len > 0.0 ? v / len : v;
}
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m)
{
    *this = m * *this;
    return *this;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    *this = AcGeMatrix3d::rotation(angle, axis) * *this;
    return *this;
}

double AcGeVector3d::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const
{
    const double len = length();
    // The separate test against 0 still prevents the division if a caller passes a negative
    // tolerance.
    if (len <= tol.equalVector() || len == 0.0)
        return *this;
    return *this / len;
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol)
{
    *this = normal(tol);
    return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const
{
    const AcGeVector3d n = unit(*this);
    const double limit = 1.0 / 64.0;
    // Close to the Z axis a cross product with Z would nearly vanish, so Y takes over there. (0,
    // 0, 1) gives Y x Z = (1, 0, 0), and (1, 0, 0) gives Z x X = (0, 1, 0).
    const AcGeVector3d helper = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? kYAxis : kZAxis;
    return unit(helper.crossProduct(n));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    // The products of the cross product may round differently on x87 and
    // leave a residue for a vector against itself.
    if (x == v.x && y == v.y && z == v.z)
        return 0.0;
    // atan2 needs no unit vectors and, unlike acos, no clamping of a rounded cosine.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const
{
    const AcGeVector3d c = crossProduct(v);
    const double a = angleTo(v);
    if (c.dotProduct(ref) >= 0.0 || a == 0.0)
        return a;
    // The cross product points against ref, so v lies clockwise and the long way round is taken:
    // from X to -Y about Z, a is pi/2 and the result 3pi/2.
    const double ccw = AcGeNumerics::rounded(kTwoPi - a);
    // 2pi - tiny may round to 2pi, which lies outside [0, 2pi).
    return ccw < kTwoPi ? ccw : 0.0;
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const
{
    return length() <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    // A zero vector stays zero in unit, so it lies at distance 1 from a unit vector, but two zero
    // vectors count as codirectional.
    return (unit(*this) - unit(v)).length() <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return isCodirectionalTo(v, tol) || isCodirectionalTo(-v, tol);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    const double la = length();
    const double lb = v.length();
    if (la == 0.0 || lb == 0.0)
        return false;
    // Dividing by both lengths leaves the cosine of the angle, so the tolerance does not depend on
    // how long the vectors are.
    return std::fabs(dotProduct(v)) / (la * lb) <= tol.equalVector();
}
