/*
 * Projects points onto an unbounded line and tests incidence, parallelism and colinearity. The
 * queries build on paramOf(): closestPointTo() evaluates the parameter it returns, distanceTo()
 * measures to that point, and isOn() compares the distance with the point tolerance. Colinearity
 * combines the parallel test with isOn().
 */
#include "host/geometry/AcGeLine3d.h"

const AcGeLine3d AcGeLine3d::kXAxis(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis);
const AcGeLine3d AcGeLine3d::kYAxis(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis);
const AcGeLine3d AcGeLine3d::kZAxis(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);

AcGeLine3d::AcGeLine3d() = default;

AcGeLine3d::AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& direction)
{
    set(point, direction);
}

AcGeLine3d::AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2)
{
    set(p1, p2);
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& direction)
{
    m_point = point;
    m_direction = direction;
    return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2)
{
    return set(p1, p2 - p1);
}

double AcGeLine3d::paramOf(const AcGePoint3d& p) const
{
    const double len2 = m_direction.lengthSqrd();
    // A line without direction is its point: every point projects to 0.
    if (len2 == 0.0)
        return 0.0;
    // Dividing by the squared length gives a parameter in units of the direction, which need not
    // be a unit vector. Direction (2,0,0) from the origin and p (6,1,0) give 12 / 4 = 3.
    return m_direction.dotProduct(p - m_point) / len2;
}

AcGePoint3d AcGeLine3d::closestPointTo(const AcGePoint3d& p) const
{
    return evalPoint(paramOf(p));
}

double AcGeLine3d::distanceTo(const AcGePoint3d& p) const
{
    return p.distanceTo(closestPointTo(p));
}

bool AcGeLine3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

bool AcGeLine3d::isParallelTo(const AcGeLine3d& other, const AcGeTol& tol) const
{
    return m_direction.isParallelTo(other.m_direction, tol);
}

bool AcGeLine3d::isColinearTo(const AcGeLine3d& other, const AcGeTol& tol) const
{
    // Directions may be parallel only within tolerance, so each base point is checked against the
    // other line.
    return isParallelTo(other, tol) && isOn(other.m_point, tol) && other.isOn(m_point, tol);
}
