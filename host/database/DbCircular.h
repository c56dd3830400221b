#pragma once
#include <vector>

#include "host/database/AcDbExtents.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

class AcDbCurve;
class AcDbEllipse;
class AcGePlane;

// What circles and arcs share: a centre, a radius and a normal, and a
// parameter that is the angle in the normal's object coordinate system.
struct DbCircular
{
    AcGePoint3d center;
    AcGeVector3d normal;
    double radius;

    AcGePoint3d pointAt(double angle) const;
    AcGeVector3d derivAt(double angle) const;
    // The angle of the point in [lower, lower + 2pi), a point a hair before
    // lower (within tol) at lower; false when the point is off the circle.
    bool angleOf(const AcGePoint3d& point, double lower, double tol, double& angle) const;
    AcDbExtents extents(double lower, double upper) const;
    // Uniform transforms: the new circle and the angle that its object
    // coordinate system adds to the old angles.  False for other matrices.
    bool transform(const AcGeMatrix3d& m, DbCircular& image, double& angleShift) const;
    // Any other transform: the part [lower, upper] as the elliptical arc it
    // becomes, new and database-free; null when the image is degenerate.
    AcDbEllipse* transformedEllipse(const AcGeMatrix3d& m, double lower, double upper) const;
    // The projection of the part [lower, upper] onto the plane: a circle or
    // arc when the planes are parallel (then parallel is set and lower,
    // upper are the new angles), else an ellipse in ellipse (null when the
    // projection is degenerate).
    bool project(const AcGePlane& plane, double& lower, double& upper, DbCircular& image,
                 AcDbCurve*& ellipse) const;
};
