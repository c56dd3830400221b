/*
 * Holds one scale factor per axis, with products taken axis by axis. A default-constructed scale
 * is 1 on each axis and so changes nothing.
 */
#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeContext.h"

class AcGeMatrix3d;

// Scale factors along the three axes.
class HOST_API AcGeScale3d
{
public:
    AcGeScale3d() = default;
    // Explicit, so a plain number does not silently turn into a uniform scale.
    explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

    static const AcGeScale3d kIdentity;

    AcGeScale3d operator*(const AcGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
    AcGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
    double operator[](int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
    double& operator[](int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }
    bool operator==(const AcGeScale3d& s) const { return isEqualTo(s); }

    AcGeScale3d& set(double x, double y, double z) { sx = x; sy = y; sz = z; return *this; }
    // Zero factors have no inverse and stay zero.
    AcGeScale3d inverse() const;
    // Overwrites m and returns that same matrix, so the call can be used inside an expression.
    AcGeMatrix3d& getMatrix(AcGeMatrix3d& m) const;
    bool isProportional(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeScale3d& s, const AcGeTol& tol = AcGeContext::gTol) const;

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};
