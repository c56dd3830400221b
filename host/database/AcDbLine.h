/*
 * Stores a line as two end points and a normal, and answers the curve interface from them. Nothing
 * derived is cached, so a setter or transform needs no refresh step. Queries return a status and
 * write their result to a reference argument; the plain accessors return copies of the fields.
 */
#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbCurve.h"

// A straight segment.  The parameter is the distance from the start point:
// the range is [0, length].
class HOST_API AcDbLine : public AcDbCurve
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbLine);
    AcDbLine() = default;
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);

    AcGePoint3d startPoint() const { return m_start; }
    AcGePoint3d endPoint() const { return m_end; }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    bool isClosed() const override { return false; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
    Acad::ErrorStatus getArea(double& area) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Linear, in a plane through the line (containing the normal when the
    // line is perpendicular to it).
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDbLine(*this); }

protected:
    // Protected, so outside code copies a line through clone(), which keeps the dynamic type.
    AcDbLine(const AcDbLine&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
    std::vector<double> spanParams() const override;
    AcDbCurve* makePiece(double from, double to) const override;

private:
    // The upper end of the parameter range, measured anew on each call; zero when the ends
    // coincide, which callers must check before dividing.
    double length() const { return m_start.distanceTo(m_end); }

    AcGePoint3d m_start;
    AcGePoint3d m_end;
    // Independent of the end points: moving them does not adjust it, so it need not be
    // perpendicular to the line. getPlane works out another normal when it is not.
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
