#pragma once
#include "host/HostApi.h"
#include "host/database/DbBulgePolyline.h"

// The lightweight polyline: 2D vertices in its plane with bulges and
// widths.  A width of -1 means "the polyline's constant width".
class HOST_API AcDbPolyline : public DbBulgePolyline
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbPolyline);
    AcDbPolyline() = default;
    // Room for that many vertices; the polyline starts empty.
    explicit AcDbPolyline(unsigned int numVerts);

    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
    Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
    Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    // eOk only when every vertex has the same start and end width.
    Acad::ErrorStatus getConstantWidth(double& width) const;
    Acad::ErrorStatus setConstantWidth(double width);
    Acad::ErrorStatus reset(bool reuse, unsigned int numVerts);

    AcDbObject* clone() const override { return new AcDbPolyline(*this); }

protected:
    AcDbPolyline(const AcDbPolyline&) = default;
    DbBulgePolyline* newEmpty() const override { return new AcDbPolyline; }

private:
    double m_constantWidth = 0.0;
};
