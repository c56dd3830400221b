/*
 * Builds planes from an origin and orthonormal axes, then measures, projects and compares against
 * them. Both constructors hand over to the matching set(), which makes the axes unit length and
 * right-handed. The distance queries never divide by the normal's length, so they rely on set()
 * and reverseNormal() keeping m_normal a unit vector.
 */
#include "host/geometry/AcGePlane.h"

#include <cmath>

const AcGePlane AcGePlane::kXYPlane;
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis);

namespace
{
AcGeVector3d unit(const AcGeVector3d& v)
{
    const double len = v.length();
    return len > 0.0 ? v / len : v;
}
}

AcGePlane::AcGePlane() = default;

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal)
{
    set(origin, normal);
}

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
{
    set(origin, uAxis, vAxis);
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal)
{
    m_origin = origin;
    const double len = normal.length();
    // Written as a negated test so that a NaN length also lands here; the given origin is kept.
    if (!(len > 0.0) || !std::isfinite(len))
    {
        m_xAxis = AcGeVector3d::kXAxis;
        m_yAxis = AcGeVector3d::kYAxis;
        m_normal = AcGeVector3d::kZAxis;
        return *this;
    }
    m_normal = normal / len;
    m_xAxis = m_normal.perpVector();
    // The cross product of two orthogonal unit vectors is unit already;
    // normalising again removes the last rounding.
    m_yAxis = unit(m_normal.crossProduct(m_xAxis));
    return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
{
    const AcGeVector3d n = uAxis.crossProduct(vAxis);
    if (!(n.length() > 0.0) || !std::isfinite(n.length()))
        return set(origin, AcGeVector3d::kZAxis);
    m_origin = origin;
    // For uAxis (2, 0, 0) and vAxis (1, 3, 0), n is (0, 0, 6): the normal becomes +Z and the Y
    // axis Z x X = (0, 1, 0), dropping vAxis's slant.
    m_normal = unit(n);
    m_xAxis = unit(uAxis);
    m_yAxis = unit(m_normal.crossProduct(m_xAxis));
    return *this;
}

void AcGePlane::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis) const
{
    origin = m_origin;
    xAxis = m_xAxis;
    yAxis = m_yAxis;
}

void AcGePlane::getCoefficients(double& a, double& b, double& c, double& d) const
{
    a = m_normal.x;
    b = m_normal.y;
    c = m_normal.z;
    // Substituting m_origin must give zero: the plane z = 5 with normal +Z has d = -5.
    d = -m_normal.dotProduct(m_origin.asVector());
}

double AcGePlane::signedDistanceTo(const AcGePoint3d& p) const
{
    return m_normal.dotProduct(p - m_origin);
}

double AcGePlane::distanceTo(const AcGePoint3d& p) const
{
    return std::fabs(signedDistanceTo(p));
}

bool AcGePlane::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d AcGePlane::closestPointTo(const AcGePoint3d& p) const
{
    return p - m_normal * signedDistanceTo(p);
}

bool AcGePlane::project(const AcGePoint3d& p, const AcGeVector3d& direction, AcGePoint3d& result,
                        const AcGeTol& tol) const
{
    const double len = direction.length();
    if (!(len > 0.0))
        return false;
    const double along = m_normal.dotProduct(direction) / len;
    if (std::fabs(along) <= tol.equalVector())
        return false;
    // along * len is the normal's dot product with the unscaled direction. On the XY plane, p (0,
    // 0, 2) with direction (0, 1, -1) gives 2 / -1, so result is (0, 2, 0).
    result = p - direction * (signedDistanceTo(p) / (along * len));
    return true;
}

AcGePlane& AcGePlane::reverseNormal()
{
    // Negating two axes together keeps xAxis x yAxis = normal; flipping the normal alone would
    // make the system left-handed.
    m_normal.negate();
    m_yAxis.negate();
    return *this;
}

bool AcGePlane::isParallelTo(const AcGePlane& other, const AcGeTol& tol) const
{
    return m_normal.isParallelTo(other.m_normal, tol);
}

bool AcGePlane::isCoplanarTo(const AcGePlane& other, const AcGeTol& tol) const
{
    // The normals agree only within tolerance, so each origin is tested against the other plane.
    return isParallelTo(other, tol) && isOn(other.m_origin, tol) && other.isOn(m_origin, tol);
}
