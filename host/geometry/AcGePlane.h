#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

// An unbounded plane with a coordinate system of its own: origin, unit X and
// Y axes and unit normal, always orthonormal and right-handed
// (xAxis x yAxis = normal) so that mapping figures to and from the plane is
// rigid.
class HOST_API AcGePlane
{
public:
    // The XY plane through the origin.
    AcGePlane();
    // Axes by the arbitrary-axis rule: a normal along +Z keeps the world X
    // and Y axes.  A zero normal is taken as +Z.
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
    // The X axis follows uAxis; the Y axis is the part of vAxis
    // perpendicular to it, on vAxis's side.  Parallel axes leave the XY
    // plane through origin.
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

    static const AcGePlane kXYPlane;
    static const AcGePlane kYZPlane;
    static const AcGePlane kZXPlane;

    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

    AcGeVector3d normal() const { return m_normal; }
    AcGePoint3d pointOnPlane() const { return m_origin; }
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const;
    // The plane's a x + b y + c z + d = 0 coefficients, (a, b, c) the normal.
    void getCoefficients(double& a, double& b, double& c, double& d) const;

    double signedDistanceTo(const AcGePoint3d& p) const;
    double distanceTo(const AcGePoint3d& p) const;
    bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // Foot of the perpendicular.
    AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
    // Moves p along direction onto the plane; fails for a direction parallel
    // to the plane (or zero), leaving result unchanged.
    bool project(const AcGePoint3d& p, const AcGeVector3d& direction, AcGePoint3d& result,
                 const AcGeTol& tol = AcGeContext::gTol) const;

    // Flips the normal and the Y axis, keeping the X axis.
    AcGePlane& reverseNormal();
    // Same set of points, whichever way the normals point.
    bool isCoplanarTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;

private:
    AcGePoint3d m_origin;
    AcGeVector3d m_xAxis = AcGeVector3d::kXAxis;
    AcGeVector3d m_yAxis = AcGeVector3d::kYAxis;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
