#pragma once
// A spline moved so that a given point lies at the origin.  Control points
// near the point move exactly (the difference of two nearby doubles is
// exact), so points evaluated on the copy round by their distance from the
// point alone, not by the drawing's distance from the origin: searches and
// integrals far from the origin settle as they do near it.
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGePoint2d.h"

AcGeNurbCurve2d MovedToOrigin(const AcGeNurbCurve2d& spline, const AcGePoint2d& point);
