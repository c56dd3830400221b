#pragma once
// Moves what the engine built on the XY plane onto a work plane.
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

class AcDbObject;

// The matrix that takes the XY plane's coordinate system (origin, axes,
// normal) onto the plane's.
AcGeMatrix3d PlaneAlignment(const AcGePlane& plane);

// Transforms the object by PlaneAlignment when it is an entity; anything
// else stays as it is.  Returns 100.
int AlignEntityToPlane(AcDbObject* object, const AcGePlane& plane);
