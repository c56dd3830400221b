#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGeDoubleArray.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

class AcGePlane;

// A curve with a parameter.  Every curve runs from its start parameter to
// its end parameter; the queries agree with the 2D curves of the geometry
// library at the same parameter values (see AcGeParam).
//
// Splitting: getSplitCurves takes ascending parameters, skips those not
// strictly inside the curve's range and makes new free curves of the same
// class (a circle gives arcs), in curve order, each keeping the parameter
// values of the part it covers where its class allows (lines, polylines and
// their pieces start again at 0).  A closed curve is cut from its start to
// its end like an open one: n parameters give n + 1 pieces, the first and
// the last meeting at the seam.
class HOST_API AcDbCurve : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbCurve);

    virtual bool isClosed() const;
    virtual bool isPeriodic() const { return false; }

    virtual Acad::ErrorStatus getStartParam(double& param) const = 0;
    virtual Acad::ErrorStatus getEndParam(double& param) const = 0;
    virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const = 0;
    virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const = 0;
    virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
    // Points within about 1e-9 of the curve's size (or of its coordinates'
    // magnitude) count as on it; others fail with eInvalidInput.
    virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
    // Length from the start; parameters outside the range fail.
    virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
    virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
    Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
    Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                                bool extend = false) const;
    // The area the curve encloses with the chord from its end back to its
    // start, always positive.
    virtual Acad::ErrorStatus getArea(double& area) const;
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const;
    // The curve projected along the plane's normal onto it; eDegenerateGeometry
    // when the projection collapses (a line seen end-on, a circle edge-on).
    virtual Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const;

protected:
    AcDbCurve() = default;
    AcDbCurve(const AcDbCurve&) = default;

    // Parameters between which the curve is smooth, ends included: the
    // numerics integrate and search span by span.
    virtual std::vector<double> spanParams() const;
    // The spans with their lengths and the absolute tolerance they were
    // integrated to.  Made afresh for every query; a class whose curve is
    // costly to integrate keeps its table until its geometry changes.
    struct SpanTable
    {
        std::vector<double> params;
        std::vector<double> lengths;
        double floor = 0.0;
    };
    virtual std::shared_ptr<const SpanTable> spanTable() const;
    std::shared_ptr<const SpanTable> makeSpanTable() const;
    // The length of span i of the table from its start to t.
    double spanLength(const SpanTable& table, std::size_t i, double t) const;
    // The part of the curve over [from, to] as a new free curve.
    virtual AcDbCurve* makePiece(double from, double to) const;
    // Distance below which a point counts as on the curve.
    double pointTolerance() const;
    bool paramInRange(double param) const;
};
