#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbCurve.h"

// An ellipse or elliptical arc: centre + M cos t + m sin t, M the major axis
// (its length the major radius), m = (N x M) ratio the minor axis, N the
// unit normal.  The parameter t is the parametric angle; the angles are the
// polar angles of the points from the major axis, tan(angle) =
// ratio tan(t).  Both are kept apart: setters of either move the other.
class HOST_API AcDbEllipse : public AcDbCurve
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbEllipse);
    AcDbEllipse() = default;
    // Angles, as the host's constructor takes them.
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);

    // The part of the conic c + u cos t + v sin t over [lower, upper],
    // with its normal codirectional to n; null when it is flat or edge-on.
    static AcDbEllipse* fromConic(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v,
                                  double lower, double upper, const AcGeVector3d& n);

    Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                          double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    AcGeVector3d majorAxis() const { return m_major; }
    AcGeVector3d minorAxis() const;
    double radiusRatio() const { return m_ratio; }
    double majorRadius() const { return m_major.length(); }
    double minorRadius() const { return m_major.length() * m_ratio; }
    double startAngle() const;
    double endAngle() const;
    double startParam() const { return m_startParam; }
    double endParam() const { return m_endParam; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    Acad::ErrorStatus setStartAngle(double angle);
    Acad::ErrorStatus setEndAngle(double angle);
    Acad::ErrorStatus setStartParam(double param);
    Acad::ErrorStatus setEndParam(double param);
    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;

    bool isClosed() const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDbEllipse(*this); }

protected:
    AcDbEllipse(const AcDbEllipse&) = default;
    // Any affine matrix: the image's principal axes are found again.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
    std::vector<double> spanParams() const override;
    AcDbCurve* makePiece(double from, double to) const override;

private:
    void setParams(double startParam, double endParam);

    AcGePoint3d m_center;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcGeVector3d m_major = AcGeVector3d::kXAxis;
    double m_ratio = 1.0;
    double m_startParam = 0.0;
    double m_endParam = 6.28318530717958647692;
};
