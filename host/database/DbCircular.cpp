/*
 * Computes on a circle given by centre, normal and radius, with angles measured from the X axis
 * that DbGeom::ocsAxes derives from the normal. That frame depends on the normal alone, so
 * transform and project, which may change the normal, must also re-express the angles. Uniform
 * scales and projections onto parallel planes give a circle again. In the other cases two
 * semi-diameter vectors are mapped and handed to AcDbEllipse::fromConic.
 */
#include "host/database/DbCircular.h"

#include <cmath>

#include "host/database/AcDbEllipse.h"
#include "host/database/DbGeom.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGePlane.h"

AcGePoint3d DbCircular::pointAt(double angle) const
{
    return center + DbGeom::ocsDirection(normal, angle) * radius;
}

AcGeVector3d DbCircular::derivAt(double angle) const
{
    AcGeVector3d x;
    AcGeVector3d y;
    DbGeom::ocsAxes(normal, x, y);
    return (y * std::cos(angle) - x * std::sin(angle)) * radius;
}

bool DbCircular::angleOf(const AcGePoint3d& point, double lower, double tol, double& angle) const
{
    const AcGeVector3d r = point - center;
    const AcGeVector3d n = DbGeom::unitNormal(normal);
    const double out = r.dotProduct(n);
    const AcGeVector3d inPlane = r - n * out;
    // The comparisons are negated so that a NaN distance fails them and the point counts as off
    // the circle.
    if (!(std::fabs(out) <= tol) || !(std::fabs(inPlane.length() - radius) <= tol))
        return false;
    double a = radius > 0.0 ? AcGeParam::angleInRange(DbGeom::ocsAngle(normal, inPlane), lower) : lower;
    // tol is a length; divided by the radius it is an angle. With lower 0, radius 10 and tol 0.01,
    // an angle of 6.2825 is 0.0007 short of a full turn, within 0.001, and becomes 0.
    if (radius > 0.0 && AcGeParam::kTwoPi - (a - lower) <= tol / radius)
        a = lower;
    angle = a;
    return true;
}

AcDbExtents DbCircular::extents(double lower, double upper) const
{
    AcDbExtents box;
    box.addPoint(pointAt(lower));
    box.addPoint(pointAt(upper));
    AcGeVector3d x;
    AcGeVector3d y;
    DbGeom::ocsAxes(normal, x, y);
    for (int axis = 0; axis < 3; ++axis) {
        // Along one world axis the offset from the centre is radius * (x cos t + y sin t). It
        // peaks at atan2(y, x) and is lowest half a turn later, so besides the end points these
        // two angles can bound the box.
        const double base = std::atan2(y[axis], x[axis]);
        for (double t : {base, base + AcGeParam::kPi}) {
            const double inRange = AcGeParam::angleInRange(t, lower);
            if (inRange <= upper)
                box.addPoint(pointAt(inRange));
        }
    }
    return box;
}

bool DbCircular::transform(const AcGeMatrix3d& m, DbCircular& image, double& angleShift) const
{
    double scale = 0.0;
    if (!DbGeom::isUniformScale(m, scale))
        return false;
    AcGeVector3d x;
    AcGeVector3d y;
    DbGeom::ocsAxes(normal, x, y);
    image.center = m * center;
    image.radius = radius * scale;
    // The normal comes from the mapped axes, so a mirror flips it and angles keep growing the same
    // way along the curve. A turn of 30 degrees about Z gives an angleShift of pi/6.
    image.normal = DbGeom::unitNormal((m * x).crossProduct(m * y));
    angleShift = DbGeom::ocsAngle(image.normal, m * x);
    return true;
}

bool DbCircular::project(const AcGePlane& plane, double& lower, double& upper, DbCircular& image,
                         AcDbCurve*& ellipse) const
{
    ellipse = nullptr;
    const AcGeVector3d target = DbGeom::unitNormal(plane.normal());
    const AcGeVector3d n = DbGeom::unitNormal(normal);
    const double cosine = n.dotProduct(target);
    image.center = plane.closestPointTo(center);
    if (std::fabs(std::fabs(cosine) - 1.0) <= 1e-12) {
        // Parallel planes: the same circle in the target plane, whose normal
        // is the target's; facing the other way it runs the other way round.
        image.normal = target;
        image.radius = radius;
        const double sweep = upper - lower;
        // Seen from the opposite side the arc runs backwards, so its old end becomes the new
        // start; the sweep keeps its size.
        const AcGePoint3d first = plane.closestPointTo(pointAt(cosine > 0.0 ? lower : upper));
        const double start = DbGeom::ocsAngle(target, first - image.center);
        lower = start;
        upper = start + sweep;
        return true;
    }
    AcGeVector3d x;
    AcGeVector3d y;
    DbGeom::ocsAxes(normal, x, y);
    const AcGeVector3d u = (x - target * x.dotProduct(target)) * radius;
    const AcGeVector3d v = (y - target * y.dotProduct(target)) * radius;
    ellipse = AcDbEllipse::fromConic(image.center, u, v, lower, upper, target);
    return false;
}

AcDbEllipse* DbCircular::transformedEllipse(const AcGeMatrix3d& m, double lower, double upper) const
{
    AcGeVector3d x;
    AcGeVector3d y;
    DbGeom::ocsAxes(normal, x, y);
    const AcGeVector3d u = m * (x * radius);
    const AcGeVector3d v = m * (y * radius);
    return AcDbEllipse::fromConic(m * center, u, v, lower, upper, u.crossProduct(v));
}
