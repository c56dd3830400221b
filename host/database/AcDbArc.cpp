/*
 * Answers the queries of a circular arc by closed formulas in its angle, where the base curve
 * would integrate and search. Plane geometry goes through a DbCircular built for the call from the
 * centre, normal and radius, so no derived state is stored. Queries that need the end of the range
 * take it from endParam, because the stored end angle may be numerically below the start. Setters
 * refuse bad numbers first, then ask for write access, and store only when both pass. Projection
 * and non-uniform scaling may turn the arc into an ellipse, returned as a new object.
 */
#include "host/database/AcDbArc.h"

#include <cmath>

#include "host/database/AcDbEllipse.h"
#include "host/database/DbCircular.h"
#include "host/database/DbGeom.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbArc, AcDbCurve)

using AcGeParam::kTwoPi;

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle)
{
}

// Angles may be given any number of turns off: they are stored in one turn, which makePiece relies
// on when it passes an end above 2pi.
AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : m_center(center), m_normal(DbGeom::unitNormal(normal)), m_radius(radius),
      m_startAngle(AcGeParam::normalizeAngle(startAngle)), m_endAngle(AcGeParam::normalizeAngle(endAngle))
{
}

// The end of the parameter range, never the raw m_endAngle: start 3pi/2 with end pi/2 gives 5pi/2,
// and equal angles give a full turn.
double AcDbArc::endParam() const
{
    return AcGeParam::arcEndParam(m_startAngle, m_endAngle);
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_center = center;
    return es;
}

Acad::ErrorStatus AcDbArc::setRadius(double radius)
{
    // Written as a negation so that NaN is refused along with negative values; a zero radius is
    // accepted.
    if (!(radius >= 0.0))
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_radius = radius;
    return es;
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle)
{
    // Tested before write access, so a NaN or infinite angle reports eInvalidInput whatever the
    // object's open state, and never reaches the normalisation.
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_startAngle = AcGeParam::normalizeAngle(angle);
    return es;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle)
{
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_endAngle = AcGeParam::normalizeAngle(angle);
    return es;
}

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const
{
    param = m_startAngle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndParam(double& param) const
{
    param = endParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const
{
    // On failure the output argument is left as the caller had it.
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    point = DbCircular{m_center, m_normal, m_radius}.pointAt(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    deriv = DbCircular{m_center, m_normal, m_radius}.derivAt(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    const double tol = pointTolerance();
    double angle = 0.0;
    // Only the upper end is tested below, so this relies on angleOf giving an angle that is not
    // below the start angle passed to it.
    if (!DbCircular{m_center, m_normal, m_radius}.angleOf(point, m_startAngle, tol, angle))
        return Acad::eInvalidInput;
    const double end = endParam();
    if (angle > end) {
        // Beyond the end angle: only the end point itself is on the arc.
        if (!(m_radius * (angle - end) <= tol))
            return Acad::eInvalidInput;
        // The excess angle, times the radius, is a length within the tolerance; snapping to the
        // end keeps the result inside the range.
        angle = end;
    }
    param = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getDistAtParam(double param, double& dist) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    // Arc length is radius times angle: with radius 2 and start pi/2, the parameter pi lies at
    // distance pi.
    dist = (param - m_startAngle) * m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtDist(double dist, double& param) const
{
    const double length = (endParam() - m_startAngle) * m_radius;
    // The radius must be positive because it divides below. The negated comparisons also turn away
    // a NaN distance, and the slack admits a length that rounding pushed just past either end.
    if (!(m_radius > 0.0) || !(dist >= -1e-12 * length) || !(dist <= length * (1.0 + 1e-12)))
        return Acad::eInvalidInput;
    // A distance accepted only through the slack would give an angle slightly outside the range,
    // hence the clamp to both ends.
    param = std::fmin(std::fmax(m_startAngle + dist / m_radius, m_startAngle), endParam());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getArea(double& area) const
{
    const double sweep = endParam() - m_startAngle;
    // Area between the arc and its chord. A half circle of radius 2 has sweep pi and gives 2pi; a
    // whole circle has sweep 2pi, its sine term vanishes and the full disc remains.
    area = 0.5 * m_radius * m_radius * (sweep - std::sin(sweep));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    double lower = m_startAngle;
    double upper = endParam();
    DbCircular image{};
    AcDbCurve* ellipse = nullptr;
    // Three outcomes: a circular image, whose arc runs from lower to upper; an ellipse, handed on
    // as it is; or neither, when the projection leaves no usable curve and projected stays null.
    if (DbCircular{m_center, m_normal, m_radius}.project(plane, lower, upper, image, ellipse)) {
        projected = new AcDbArc(image.center, image.normal, image.radius, lower, upper);
    } else if (ellipse != nullptr) {
        projected = ellipse;
    } else {
        return Acad::eDegenerateGeometry;
    }
    copyPropertiesTo(*projected);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const
{
    double scale = 0.0;
    // A uniform scale keeps the arc an arc, so the general entity copy serves. Any other matrix
    // needs a new ellipse, since subTransformBy cannot express the result.
    if (DbGeom::isUniformScale(m, scale))
        return AcDbEntity::getTransformedCopy(m, copy);
    copy = nullptr;
    AcDbEllipse* ellipse = DbCircular{m_center, m_normal, m_radius}.transformedEllipse(m, m_startAngle, endParam());
    if (ellipse == nullptr)
        return Acad::eDegenerateGeometry;
    copyPropertiesTo(*ellipse);
    copy = ellipse;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const
{
    extents = DbCircular{m_center, m_normal, m_radius}.extents(m_startAngle, endParam());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_center, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subTransformBy(const AcGeMatrix3d& m)
{
    DbCircular image{};
    double shift = 0.0;
    // The image is computed aside, so a refused matrix leaves the arc unchanged.
    if (!DbCircular{m_center, m_normal, m_radius}.transform(m, image, shift))
        return Acad::eCannotScaleNonUniformly;
    // Taken before the members change, because endParam reads the angles overwritten below.
    const double sweep = endParam() - m_startAngle;
    m_center = image.center;
    m_normal = image.normal;
    m_radius = image.radius;
    // The shift carries the start into the new normal's angle system. With start pi/2, sweep pi
    // and shift pi, the start becomes 3pi/2 and the end 5pi/2, stored as pi/2.
    m_startAngle = AcGeParam::normalizeAngle(m_startAngle + shift);
    // An arc of equal start and end angles is the whole circle; the end
    // angle computed a full turn on would round to either side of the start
    // and make the arc whole or nothing by the angle it starts at.
    m_endAngle = sweep >= AcGeParam::kTwoPi ? m_startAngle : AcGeParam::normalizeAngle(m_startAngle + sweep);
    return Acad::eOk;
}

std::vector<double> AcDbArc::spanParams() const
{
    // pointTolerance samples the arc at these parameters to find the size of its coordinates.
    return DbGeom::evenParams(m_startAngle, endParam(), 4);
}

AcDbCurve* AcDbArc::makePiece(double from, double to) const
{
    // A piece from 3pi/2 to 5pi/2 is stored with end angle pi/2, and its own endParam restores the
    // turn.
    return new AcDbArc(m_center, m_normal, m_radius, from, to);
}
