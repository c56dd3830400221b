/*
 * Defines the 2D point and its arithmetic with vectors: subtracting points yields a displacement,
 * and adding a displacement yields a point. The in-place operations return the point itself, so
 * calls can be chained. Comparisons without an explicit tolerance use AcGeContext::gTol.
 */
#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGeVector2d.h"

class AcGeMatrix2d;

// A location in the plane.
class HOST_API AcGePoint2d
{
public:
    AcGePoint2d() = default;
    constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const AcGePoint2d kOrigin;

    AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
    AcGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
    AcGePoint2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    AcGePoint2d operator*(double s) const { return {x * s, y * s}; }
    // Tolerant, hence not transitive: with equalPoint 1e-10, x values 0, 0.8e-10 and 1.6e-10 match
    // their neighbours, but the first and last differ.
    bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }
    // Index 0 selects x and any other index selects y; there is no range check.
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }

    AcGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
    AcGeVector2d asVector() const { return {x, y}; }
    AcGePoint2d& transformBy(const AcGeMatrix2d& m);
    AcGePoint2d& rotateBy(double angle, const AcGePoint2d& wrtPoint = kOrigin);
    AcGePoint2d& scaleBy(double factor, const AcGePoint2d& wrtPoint = kOrigin);

    double distanceTo(const AcGePoint2d& p) const;
    // Within the tolerance's equalPoint of each other.
    bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
};
