/*
 * Implements a line as a curve whose parameter is arc length, so distances and parameters are the
 * same number. The parameter queries check their input with paramInRange and work from length(),
 * which is recomputed from the two end points. Point lookup is the base for the inverse query and
 * for cutting pieces. Setters change a field only after the write check passes. Projection and
 * cutting return new lines that the caller must take over.
 */
#include "host/database/AcDbLine.h"

#include <cmath>

#include "host/database/DbGeom.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbLine, AcDbCurve)

AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end)
{
}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_start = point;
    return es;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_end = point;
    return es;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

Acad::ErrorStatus AcDbLine::getStartParam(double& param) const
{
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const
{
    // Follows the current end points: moving either one changes the valid parameter range, so a
    // stored parameter can go stale.
    param = length();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    const double len = length();
    // The zero test avoids dividing by the length of a line whose ends coincide; such a line has
    // the start as its one point.
    point = len > 0.0 ? m_start + (m_end - m_start) * (param / len) : m_start;
    // Adding the full difference to the start can miss the end by a rounding error, so the last
    // parameter returns the stored end exactly.
    if (param == len)
        point = m_end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    const double len = length();
    // The derivative by arc length is a unit vector. A zero-length line has no direction and
    // yields the zero vector, still with eOk.
    deriv = len > 0.0 ? (m_end - m_start) / len : AcGeVector3d(0.0, 0.0, 0.0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const
{
    point = m_start;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const
{
    point = m_end;
    return Acad::eOk;
}

// Projects the point onto the line's direction, then checks that it really lies there. For a line
// from (0,0,0) to (10,0,0), the point (4,3,0) gives t = 4 and foot (4,0,0); the distance of 3 is
// beyond a small tolerance, so the call fails and param stays unset.
Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    const double len = length();
    const double tol = pointTolerance();
    double t = 0.0;
    if (len > 0.0)
        t = (point - m_start).dotProduct((m_end - m_start) / len);
    if (!std::isfinite(t) || t < -tol || t > len + tol)
        return Acad::eInvalidInput;
    // Values within the tolerance outside the ends are pulled back, so that the parameter returned
    // lies in [0, length].
    t = t < 0.0 ? 0.0 : (t > len ? len : t);
    AcGePoint3d foot;
    getPointAtParam(t, foot);
    // Written as a negated comparison so that a NaN distance is rejected as well.
    if (!(foot.distanceTo(point) <= tol))
        return Acad::eInvalidInput;
    param = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    dist = param;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtDist(double dist, double& param) const
{
    if (!paramInRange(dist))
        return Acad::eInvalidInput;
    param = dist;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getArea(double& area) const
{
    area = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    const AcGePoint3d start = plane.closestPointTo(m_start);
    const AcGePoint3d end = plane.closestPointTo(m_end);
    if (length() > 0.0 && start.distanceTo(end) <= 1e-9 * length())
        return Acad::eDegenerateGeometry;
    auto* line = new AcDbLine(start, end);
    line->m_normal = DbGeom::unitNormal(plane.normal());
    copyPropertiesTo(*line);
    projected = line;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const
{
    extents.set(m_start, m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    planarity = AcDb::kLinear;
    const AcGeVector3d d = m_end - m_start;
    AcGeVector3d normal = m_normal;
    // A normal not perpendicular to the line cannot define a plane holding it, so the part of the
    // Z axis at right angles to the line is used instead. With d = (1,0,1) the cross products give
    // (-1,0,1), which is then normalised.
    if (d.length() > 0.0 && std::fabs(DbGeom::unitNormal(d).dotProduct(m_normal)) > 1e-9)
        normal = DbGeom::unitNormal(d.crossProduct(AcGeVector3d::kZAxis.crossProduct(d)));
    plane.set(m_start, normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& m)
{
    m_start = m * m_start;
    m_end = m * m_end;
    m_normal = DbGeom::unitNormal(m * m_normal);
    return Acad::eOk;
}

std::vector<double> AcDbLine::spanParams() const
{
    return {0.0, length()};
}

// Both parameters must lie in range, because the lookup statuses are not checked. The piece gets
// this line's normal, but its entity properties are not copied here.
AcDbCurve* AcDbLine::makePiece(double from, double to) const
{
    AcGePoint3d a;
    AcGePoint3d b;
    getPointAtParam(from, a);
    getPointAtParam(to, b);
    auto* line = new AcDbLine(a, b);
    line->m_normal = m_normal;
    return line;
}
