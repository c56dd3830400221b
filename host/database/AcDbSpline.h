#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbCurve.h"
#include "host/database/DbNurbs3d.h"
#include "host/geometry/AcGeDoubleArray.h"
#include "host/geometry/AcGePoint3dArray.h"

// A NURBS curve in space.  The parameter is the knot value over the domain
// [k_degree, k_n]; getNurbsData hands out exactly the data the curve is
// evaluated from, with the closed flag set only when the curve really ends
// where it starts, so that a 2D spline rebuilt from it (and closed when the
// flag says so) is the same curve over the same parameters.  The data is
// never reported periodic: a periodic definition is kept in its unwrapped
// form.
class HOST_API AcDbSpline : public AcDbCurve
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbSpline);
    AcDbSpline() = default;
    AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
               const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol = 0.0,
               double knotTol = 0.0);

    // A spline without valid data.
    bool isNull() const { return m_curve.isEmpty(); }
    int degree() const { return m_curve.degree(); }
    bool isRational() const { return m_curve.isRational(); }
    int numControlPoints() const { return static_cast<int>(m_curve.points().size()); }
    Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
    Acad::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                   AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                   AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const;
    // eInvalidInput (and the spline left as it was) for data that cannot
    // make a curve; the closed and periodic flags are taken from the data
    // itself.
    Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                   const AcGeDoubleArray& weights, double controlPtTol = 0.0,
                                   double knotTol = 0.0);

    bool isClosed() const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
    Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Planar when the control points lie in one plane, linear when on one
    // line, non-planar otherwise.
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDbSpline(*this); }

protected:
    AcDbSpline(const AcDbSpline&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
    std::vector<double> spanParams() const override;
    AcDbCurve* makePiece(double from, double to) const override;
    // Integrated once and kept: dividing a spline by length asks for the
    // parameter at hundreds of distances.
    std::shared_ptr<const SpanTable> spanTable() const override;

private:
    void forgetSpanTable();

    DbNurbs3d m_curve;
    // Read and written atomically: a query may fill it from any thread.
    mutable std::shared_ptr<const SpanTable> m_spanTable;
};
