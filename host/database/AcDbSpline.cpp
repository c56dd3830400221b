/*
 * Wraps one NURBS curve as a database curve: setters validate and replace the data, and queries
 * evaluate it by knot parameter. A spline whose data was refused stays null, and the queries here
 * test for that before touching the curve. A table of the curve's spans is cached on first use and
 * shared between threads, so code that changes the curve must drop that table straight afterwards.
 * Derived curves, projections and pieces alike, are built as new objects that pass to the caller.
 */
#include "host/database/AcDbSpline.h"

#include <atomic>
#include <cmath>
#include <memory>

#include "host/database/DbGeom.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbSpline, AcDbCurve)

AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol,
                       double knotTol)
{
    // The status is dropped here, so a caller learns of refused data through isNull().
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const
{
    if (index < 0 || index >= numControlPoints())
        return Acad::eInvalidIndex;
    point = m_curve.points()[static_cast<std::size_t>(index)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                           AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const
{
    // A null spline leaves the output arguments untouched.
    if (isNull())
        return Acad::eDegenerateGeometry;
    degree = m_curve.degree();
    rational = m_curve.isRational();
    closed = isClosed();
    // The arrays are emptied before filling, so whatever the caller had in them is lost.
    periodic = false;
    controlPoints.removeAll();
    for (const AcGePoint3d& p : m_curve.points())
        controlPoints.append(p);
    knots.removeAll();
    for (double k : m_curve.knots())
        knots.append(k);
    weights.removeAll();
    for (double w : m_curve.weights())
        weights.append(w);
    controlPtTol = 1e-10;
    knotTol = 1e-10;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool, bool, const AcGePoint3dArray& controlPoints,
                                           const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double,
                                           double)
{
    // A free object passes this check, which is what lets the constructor call this method.
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    std::vector<AcGePoint3d> points(controlPoints.begin(), controlPoints.end());
    std::vector<double> knotValues(knots.begin(), knots.end());
    std::vector<double> weightValues;
    // For a non-rational curve the weights passed in are ignored and an empty list goes to the
    // curve.
    if (rational)
        weightValues.assign(weights.begin(), weights.end());
    // The data is tried on a local curve first, so a refusal leaves m_curve and its span table as
    // they were.
    DbNurbs3d curve;
    if (!curve.set(degree, knotValues, points, weightValues))
        return Acad::eInvalidInput;
    m_curve = curve;
    forgetSpanTable();
    return Acad::eOk;
}

bool AcDbSpline::isClosed() const
{
    if (isNull())
        return false;
    // The geometry library's own closedness test, so that closing a 2D
    // spline rebuilt from this one finds nothing to do.
    return m_curve.evalPoint(m_curve.startParam()).distanceTo(m_curve.evalPoint(m_curve.endParam())) <=
           AcGeContext::gTol.equalPoint();
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const
{
    if (isNull())
        return Acad::eDegenerateGeometry;
    param = m_curve.startParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const
{
    if (isNull())
        return Acad::eDegenerateGeometry;
    param = m_curve.endParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const
{
    // A null spline gives eInvalidInput here, like a parameter out of range, while getStartParam()
    // and getEndParam() report eDegenerateGeometry for it.
    if (isNull() || !paramInRange(param))
        return Acad::eInvalidInput;
    point = m_curve.evalPoint(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    if (isNull() || !paramInRange(param))
        return Acad::eInvalidInput;
    deriv = m_curve.evalDeriv(param);
    return Acad::eOk;
}

// Projects the control points and keeps knots and weights. Orthogonal projection onto a plane is
// affine, so the result is the exact projection of the curve over the same parameters.
Acad::ErrorStatus AcDbSpline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    if (isNull())
        return Acad::eDegenerateGeometry;
    std::vector<AcGePoint3d> points;
    // The largest distance of a projected point from the first one. It stays near zero when the
    // curve is a line along the plane's normal, which projects to a single point. The limit grows
    // with the plane's distance from the origin: 1e-12 for a plane at the origin, about 1e-6 for
    // one a million units away.
    double spread = 0.0;
    for (const AcGePoint3d& p : m_curve.points()) {
        points.push_back(plane.closestPointTo(p));
        spread = std::fmax(spread, points.back().distanceTo(points.front()));
    }
    if (!(spread > 1e-12 * (1.0 + plane.pointOnPlane().asVector().length())))
        return Acad::eDegenerateGeometry;
    auto* spline = new AcDbSpline(*this);
    spline->m_curve.setPoints(points);
    // The copy took over this spline's cached table, which describes the curve before projection.
    spline->forgetSpanTable();
    copyPropertiesTo(*spline);
    projected = spline;
    return Acad::eOk;
}

// The box encloses sampled points. spanParams() already cuts a knot span into 4 parts and each
// part is sampled in 16 steps, so a knot span gets 64 steps.
Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& extents) const
{
    if (isNull())
        return Acad::eDegenerateGeometry;
    extents = AcDbExtents();
    const std::vector<double> spans = spanParams();
    for (std::size_t i = 0; i + 1 < spans.size(); ++i)
        for (int k = 0; k <= 16; ++k)
            extents.addPoint(m_curve.evalPoint(spans[i] + (spans[i + 1] - spans[i]) * k / 16.0));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    if (isNull())
        return Acad::eDegenerateGeometry;
    const std::vector<AcGePoint3d>& points = m_curve.points();
    const AcGePoint3d& origin = points.front();
    // Finds the control point farthest from the first; the chord to it is the steadiest base for a
    // normal.
    double size = 0.0;
    AcGeVector3d far(0.0, 0.0, 0.0);
    for (const AcGePoint3d& p : points)
        if ((p - origin).length() > size) {
            size = (p - origin).length();
            far = p - origin;
        }
    // The tolerance follows both the curve's size and its distance from the origin, since rounding
    // grows with the coordinates.
    const double tol = 1e-9 * (size + std::fmax(std::fabs(origin.x), std::fmax(std::fabs(origin.y), std::fabs(origin.z))) + 1e-300);
    // The normal of the largest triangle on the farthest chord.
    AcGeVector3d normal(0.0, 0.0, 0.0);
    for (const AcGePoint3d& p : points) {
        const AcGeVector3d candidate = far.crossProduct(p - origin);
        if (candidate.length() > normal.length())
            normal = candidate;
    }
    // The cross product's length is the chord length times the distance from the chord, hence tol
    // times size. With size 10 and the first point at the origin, tol is 1e-8: a point 1 unit off
    // the chord gives 10 against a limit of 1e-7.
    if (!(normal.length() > tol * size)) {
        planarity = AcDb::kLinear;
        // For a line, the normal chosen is the part of the z axis at right angles to it, so a line
        // along x gets the z axis. Coincident points also count as linear and get the z axis.
        plane.set(origin, size > 0.0 ? DbGeom::unitNormal(far.crossProduct(AcGeVector3d::kZAxis.crossProduct(far)))
                                     : AcGeVector3d::kZAxis);
        return Acad::eOk;
    }
    normal = DbGeom::unitNormal(normal);
    // Picks one of the two opposite normals by a fixed rule, so that the direction in which the
    // points run does not matter: z positive, then y, then x.
    if (normal.z < 0.0 || (normal.z == 0.0 && (normal.y < 0.0 || (normal.y == 0.0 && normal.x < 0.0))))
        normal = -normal;
    for (const AcGePoint3d& p : points) {
        if (std::fabs((p - origin).dotProduct(normal)) > tol) {
            planarity = AcDb::kNonPlanar;
            // The call still succeeds for a non-planar curve, but plane is left unset, so callers
            // must look at planarity first.
            return Acad::eOk;
        }
    }
    plane.set(origin, normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::subTransformBy(const AcGeMatrix3d& m)
{
    m_curve.transformBy(m);
    forgetSpanTable();
    return Acad::eOk;
}

std::vector<double> AcDbSpline::spanParams() const
{
    std::vector<double> out;
    const std::vector<double> spans = m_curve.spans();
    for (std::size_t i = 0; i + 1 < spans.size(); ++i)
        for (int k = 0; k < 4; ++k)
            out.push_back(spans[i] + (spans[i + 1] - spans[i]) * k / 4.0);
    if (!spans.empty())
        out.push_back(spans.back());
    return out;
}

AcDbCurve* AcDbSpline::makePiece(double from, double to) const
{
    auto* piece = new AcDbSpline;
    // A refused range yields null instead of an empty spline.
    if (!m_curve.subCurve(from, to, piece->m_curve)) {
        delete piece;
        return nullptr;
    }
    return piece;
}

std::shared_ptr<const AcDbCurve::SpanTable> AcDbSpline::spanTable() const
{
    std::shared_ptr<const SpanTable> table = std::atomic_load(&m_spanTable);
    // Two threads may both find no table and build one each. Both tables come from the same curve,
    // so it does not matter which is stored last.
    if (!table) {
        table = makeSpanTable();
        std::atomic_store(&m_spanTable, table);
    }
    return table;
}

void AcDbSpline::forgetSpanTable()
{
    // A reader still holding the old table keeps it alive through its own shared pointer.
    std::atomic_store(&m_spanTable, std::shared_ptr<const SpanTable>());
}
