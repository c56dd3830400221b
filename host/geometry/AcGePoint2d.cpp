/*
 * Moves and compares 2D points. Rotation and scaling work on the displacement from wrtPoint and
 * add the result back to it, so wrtPoint stays fixed.
 */
#include "host/geometry/AcGePoint2d.h"

#include "host/geometry/AcGeMatrix2d.h"

#include <cmath>

const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m)
{
    *this = m * *this;
    return *this;
}

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& wrtPoint)
{
    // Rotating (2, 1) by a quarter turn about (1, 1) turns v from (1, 0) to (0, 1), giving (1, 2).
    AcGeVector2d v = *this - wrtPoint;
    *this = wrtPoint + v.rotateBy(angle);
    return *this;
}

AcGePoint2d& AcGePoint2d::scaleBy(double factor, const AcGePoint2d& wrtPoint)
{
    *this = wrtPoint + (*this - wrtPoint) * factor;
    return *this;
}

double AcGePoint2d::distanceTo(const AcGePoint2d& p) const
{
    return std::hypot(x - p.x, y - p.y);
}

bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}
