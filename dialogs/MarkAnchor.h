#pragma once
// Where a region's mark stands.
#include "host/geometry/AcGePoint3d.h"

class CKrvClosedLoop;

// The area centroid of the region's outer ring, at Z 0, when it lies in the
// region's net area (inside the outer ring and in none of its islands).  A
// U-shaped room or a room round an island can have its centroid outside:
// then the region's label point, which lies inside the outer ring, when it
// lies in none of the islands either; else the middle of the widest
// stretch of the face across the room.
AcGePoint3d MarkAnchor(const CKrvClosedLoop& region);
