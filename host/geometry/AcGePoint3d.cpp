/*
 * Implements 3D point distance, tolerant equality and mapping to a plane. Both plane operations
 * take their geometry from AcGePlane, whose unit, perpendicular axes make plain dot products
 * sufficient.
 */
#include "host/geometry/AcGePoint3d.h"

#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

#include <cmath>

const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m)
{
    *this = m * *this;
    return *this;
}

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const
{
    return (*this - p).length();
}

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const
{
    return plane.closestPointTo(*this);
}

AcGePoint2d AcGePoint3d::convert2d(const AcGePlane& plane) const
{
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    const AcGeVector3d v = *this - origin;
    // The dot products ignore the offset along the normal, which does the projection: (5, 2, 3) on
    // kYZPlane gives (2, 3).
    return {v.dotProduct(xAxis), v.dotProduct(yAxis)};
}
