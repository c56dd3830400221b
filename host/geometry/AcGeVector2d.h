/*
 * Defines the 2D displacement with its arithmetic, measures and direction tests. Operators that
 * return a new vector leave their operands alone, while the compound operators, set(), negate(),
 * rotateBy(), transformBy() and normalize() change the vector and return it for chaining. Tests
 * without an explicit tolerance use AcGeContext::gTol.
 */
#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeContext.h"

class AcGeMatrix2d;

// A displacement in the plane.
class HOST_API AcGeVector2d
{
public:
    AcGeVector2d() = default;
    constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const AcGeVector2d kIdentity;
    static const AcGeVector2d kXAxis;
    static const AcGeVector2d kYAxis;

    AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    AcGeVector2d operator-() const { return {-x, -y}; }
    AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
    // The divisor is not checked, so normal() tests the length before it divides.
    AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
    AcGeVector2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
    AcGeVector2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    AcGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
    AcGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
    // Compares the whole displacement, length included: (1, 0) and (2, 0) are codirectional but
    // not equal under a small tolerance.
    bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    AcGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
    AcGeVector2d& negate() { x = -x; y = -y; return *this; }
    AcGeVector2d& rotateBy(double angle);
    AcGeVector2d& transformBy(const AcGeMatrix2d& m);

    double length() const;
    // Saves the square root, but the squares can overflow where length() does not: x = 1e200 gives
    // infinity here and 1e200 there.
    double lengthSqrd() const { return x * x + y * y; }
    double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
    // The unit vector of the same direction; a vector shorter than the
    // tolerance's equalVector has no direction and stays as it is.
    AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    // In-place form of normal(), with the same rule that a too short vector is left unchanged.
    AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);

    // Angle from the X axis, counter-clockwise, in [0, 2pi].
    double angle() const;
    // Unsigned angle between the two directions, in [0, pi].
    double angleTo(const AcGeVector2d& v) const;

    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    // Accepts opposite directions as well, which isCodirectionalTo() rejects for nonzero vectors
    // under a small tolerance.
    bool isParallelTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    // False when either vector has zero length.
    bool isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
};

// Lets the factor stand on the left; inline because the definition sits in a header that several
// sources may include.
inline AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }
