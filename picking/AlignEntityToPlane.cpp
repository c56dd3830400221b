/*
 * Takes the plane's own origin and axes, so a turn within the plane carries over as well as its
 * tilt, and changes the entity in place.
 */
#include "picking/AlignEntityToPlane.h"

#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

AcGeMatrix3d PlaneAlignment(const AcGePlane& plane)
{
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    // With origin (0,0,5) and unturned axes, (1,2,0) lands on (1,2,5).
    return AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                       AcGeVector3d::kZAxis, origin, xAxis, yAxis, plane.normal());
}

int AlignEntityToPlane(AcDbObject* object, const AcGePlane& plane)
{
    if (AcDbEntity* entity = AcDbEntity::cast(object))
        entity->transformBy(PlaneAlignment(plane));
    return 100;
}
