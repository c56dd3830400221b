#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbEntity.h"

// A polygon with holes and a fill: loops of 2D vertices with bulges, kept
// in a hatch of its own.  Explodes into one closed polyline per loop.
class HOST_API AcDbMPolygon : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbMPolygon);
    AcDbMPolygon() = default;

    Acad::ErrorStatus appendLoop(const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges);
    int numMPolygonLoops() const { return m_hatch.numLoops(); }
    AcDbHatch& hatch() { return m_hatch; }
    const AcDbHatch& hatch() const { return m_hatch; }

    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    AcDbObject* clone() const override { return new AcDbMPolygon(*this); }

protected:
    AcDbMPolygon(const AcDbMPolygon&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    AcDbHatch m_hatch;
};
