#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbCurve.h"

// A circular arc, counter-clockwise about its normal from the start angle
// to the end angle.  Angles are measured from the X axis of the normal's
// object coordinate system (the arbitrary-axis rule; for the normal -Z that
// axis is world -X) and kept in [0, 2pi).  The parameter is the angle: the
// range is [start, end], the end taking a turn more when it is not above
// the start.
class HOST_API AcDbArc : public AcDbCurve
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbArc);
    AcDbArc() = default;
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
            double endAngle);

    AcGePoint3d center() const { return m_center; }
    double radius() const { return m_radius; }
    AcGeVector3d normal() const { return m_normal; }
    double startAngle() const { return m_startAngle; }
    double endAngle() const { return m_endAngle; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    Acad::ErrorStatus setRadius(double radius);
    // Keeps the centre, the radius and the two angle values: the arc moves
    // into the new plane with the same numbers.
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    Acad::ErrorStatus setStartAngle(double angle);
    Acad::ErrorStatus setEndAngle(double angle);

    bool isClosed() const override { return false; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    // A value inside [start, end].
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Acad::ErrorStatus getArea(double& area) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    // Under a non-uniform scale the copy is an elliptical arc.
    Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDbArc(*this); }

protected:
    AcDbArc(const AcDbArc&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
    std::vector<double> spanParams() const override;
    AcDbCurve* makePiece(double from, double to) const override;

private:
    double endParam() const;

    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};
