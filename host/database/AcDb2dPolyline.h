#pragma once
#include "host/HostApi.h"
#include "host/database/DbBulgePolyline.h"

// The heavyweight 2D polyline: vertices at one elevation in the plane of
// its normal, with bulges, kept in the polyline itself (no vertex
// objects).  Only simple polylines: fitted and spline forms are read by
// their vertices.
class HOST_API AcDb2dPolyline : public DbBulgePolyline
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDb2dPolyline);
    AcDb2dPolyline() = default;

    // position in world coordinates: it is taken into the polyline's plane
    // (its distance from the plane is dropped).
    Acad::ErrorStatus appendVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0,
                                   double endWidth = 0.0);
    // In the polyline's object coordinate system, as DXF gives it.
    Acad::ErrorStatus appendOcsVertex(const AcGePoint2d& point, double bulge = 0.0, double startWidth = 0.0,
                                      double endWidth = 0.0);
    Acad::ErrorStatus getVertexAt(int index, AcGePoint3d& position, double& bulge) const;
    Acad::ErrorStatus getOcsVertexAt(int index, AcGePoint2d& point) const;

    AcDbObject* clone() const override { return new AcDb2dPolyline(*this); }

protected:
    AcDb2dPolyline(const AcDb2dPolyline&) = default;
    DbBulgePolyline* newEmpty() const override { return new AcDb2dPolyline; }
};
