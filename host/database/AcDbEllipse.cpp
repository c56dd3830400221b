/*
 * Handles ellipses and elliptical arcs as centre + major * cos t + minor * sin t, with t running
 * from m_startParam to m_endParam. The minor axis is derived from normal, major axis and ratio, so
 * the two axes cannot drift out of square. setParams is the gate for ranges: it keeps the sweep
 * above zero and at most one turn, and the end may lie beyond 2 pi. Projection and transformation
 * both map the two axes and let fromConic find the new perpendicular ones.
 */
#include "host/database/AcDbEllipse.h"

#include <algorithm>
#include <cmath>

#include "host/database/DbGeom.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve)

using AcGeParam::kTwoPi;

// A constructor cannot return the status of set; input that set rejects leaves the members at
// their defaults.
AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle)
{
    set(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
}

// Builds a free ellipse from two axes that need not be perpendicular, or returns null when no
// principal axes exist. The caller owns the result.
AcDbEllipse* AcDbEllipse::fromConic(const AcGePoint3d& center, const AcGeVector3d& u, const AcGeVector3d& v,
                                    double lower, double upper, const AcGeVector3d& n)
{
    DbGeom::ConicAxes axes;
    if (!DbGeom::principalAxes(u, v, n, axes))
        return nullptr;
    auto* ellipse = new AcDbEllipse;
    ellipse->m_center = center;
    // u x v is the plane's normal with the conic's own sense of rotation;
    // n only chooses the side, and a reversed conic runs the other way.
    const AcGeVector3d plane = DbGeom::unitNormal(u.crossProduct(v));
    ellipse->m_normal = axes.reversed ? -plane : plane;
    ellipse->m_major = axes.major;
    ellipse->m_ratio = axes.ratio;
    // A reversed conic swaps the ends as well as the sign. With offset 2, the range 0 to 1 becomes
    // 1 to 2: the old end 1 lands on 1 and the old start 0 on 2.
    if (axes.reversed)
        ellipse->setParams(axes.offset - upper, axes.offset - lower);
    else
        ellipse->setParams(lower - axes.offset, upper - axes.offset);
    return ellipse;
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& normal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle)
{
    Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    const AcGeVector3d n = DbGeom::unitNormal(normal);
    // Only the part of the major axis in the ellipse's plane counts.
    const AcGeVector3d major = majorAxis - n * majorAxis.dotProduct(n);
    // The negated comparisons also reject NaN. A ratio above 1 by rounding alone is let through
    // and cut back to 1 below.
    if (!(major.length() > 0.0) || !(radiusRatio > 0.0) || radiusRatio > 1.0 + 1e-12 || !std::isfinite(startAngle) ||
        !std::isfinite(endAngle))
        return Acad::eInvalidInput;
    m_center = center;
    m_normal = n;
    m_major = major;
    m_ratio = std::min(radiusRatio, 1.0);
    // paramAtAngle reads m_ratio, so the ratio must be stored first.
    setParams(paramAtAngle(startAngle), paramAtAngle(endAngle));
    return Acad::eOk;
}

// Normalizes the start and measures the end from it. From 3 to 1 the sweep is -2, which wraps to
// about 4.283, so the stored end is about 7.283.
void AcDbEllipse::setParams(double startParam, double endParam)
{
    const double sweep = endParam - startParam;
    m_startParam = AcGeParam::normalizeAngle(startParam);
    // A sweep of a whole turn (or none, as the host reads equal ends) is the
    // full ellipse.
    double span = sweep >= kTwoPi - 1e-12 ? kTwoPi : AcGeParam::normalizeAngle(sweep);
    if (span <= 1e-12)
        span = kTwoPi;
    m_endParam = m_startParam + span;
}

AcGeVector3d AcDbEllipse::minorAxis() const
{
    // The unit normal crossed with the major axis has the major axis's length, so the ratio scales
    // it to the minor radius: normal (0,0,1), major (4,0,0) and ratio 0.5 give (0,2,0).
    return m_normal.crossProduct(m_major) * m_ratio;
}

double AcDbEllipse::paramAtAngle(double angle) const
{
    // Only the proportion of the radii affects the conversion, so 1 and the ratio stand for the
    // real lengths.
    return AcGeParam::ellipseParamOfAngle(angle, 1.0, m_ratio);
}

double AcDbEllipse::angleAtParam(double param) const
{
    return AcGeParam::ellipseAngleOfParam(param, 1.0, m_ratio);
}

double AcDbEllipse::startAngle() const
{
    return AcGeParam::normalizeAngle(angleAtParam(m_startParam));
}

double AcDbEllipse::endAngle() const
{
    // The stored end may exceed a turn, so it is normalized. A full ellipse then reports its start
    // angle again, which set reads back as a full turn.
    return AcGeParam::normalizeAngle(angleAtParam(m_endParam));
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_center = center;
    return es;
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle)
{
    return setStartParam(paramAtAngle(angle));
}

Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle)
{
    return setEndParam(paramAtAngle(angle));
}

Acad::ErrorStatus AcDbEllipse::setStartParam(double param)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!std::isfinite(param))
        return Acad::eInvalidInput;
    const double end = m_endParam;
    // The old end is shifted by whole turns to follow the new start. On a full ellipse from 0 to 2
    // pi, a start of 1 leaves the arc from 1 to 2 pi.
    setParams(param, AcGeParam::angleInRange(end, param));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndParam(double param)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!std::isfinite(param))
        return Acad::eInvalidInput;
    setParams(m_startParam, AcGeParam::angleInRange(param, m_startParam));
    return Acad::eOk;
}

bool AcDbEllipse::isClosed() const
{
    return m_endParam - m_startParam >= kTwoPi - 1e-12;
}

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const
{
    param = m_startParam;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const
{
    param = m_endParam;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const
{
    // Parameters are not wrapped: an arc from 5 to 7 accepts 6.5 but not 0.217, the same place one
    // turn earlier.
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    point = m_center + m_major * std::cos(param) + minorAxis() * std::sin(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    deriv = minorAxis() * std::cos(param) - m_major * std::sin(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    const double a = majorRadius();
    const double b = minorRadius();
    const AcGeVector3d r = point - m_center;
    const AcGeVector3d minorUnit = m_normal.crossProduct(m_major / a);
    // Dividing by the radii turns the ellipse into a unit circle, where the polar angle is the
    // parameter: with radii 4 and 2, the local point (0,2) gives atan2(1,0), or pi/2.
    double t = std::atan2(r.dotProduct(minorUnit) / b, r.dotProduct(m_major / a) / a);
    t = AcGeParam::angleInRange(t, m_startParam);
    // A point just before the start wraps to the end of the turn: fold it
    // back onto the start.
    if (t > m_endParam && t - kTwoPi > m_startParam - 1e-9)
        t = m_startParam;
    // A parameter past the end is clamped: the point then counts only when
    // it is the end point itself.
    const double clamped = std::min(t, m_endParam);
    AcGePoint3d onCurve;
    getPointAtParam(clamped, onCurve);
    // The angle exists for points off the curve or its plane too, so only this distance decides.
    // The negated form also rejects a NaN distance.
    if (!(onCurve.distanceTo(point) <= pointTolerance()))
        return Acad::eInvalidInput;
    param = clamped;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    const AcGeVector3d n = DbGeom::unitNormal(plane.normal());
    // Dropping the part along n flattens each axis onto the plane. The results are in general no
    // longer perpendicular, so fromConic has to find new axes.
    const AcGeVector3d u = m_major - n * m_major.dotProduct(n);
    const AcGeVector3d minor = minorAxis();
    const AcGeVector3d v = minor - n * minor.dotProduct(n);
    AcDbEllipse* ellipse = fromConic(plane.closestPointTo(m_center), u, v, m_startParam, m_endParam, n);
    if (ellipse == nullptr)
        return Acad::eDegenerateGeometry;
    copyPropertiesTo(*ellipse);
    projected = ellipse;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents();
    AcGePoint3d p;
    getPointAtParam(m_startParam, p);
    extents.addPoint(p);
    getPointAtParam(m_endParam, p);
    extents.addPoint(p);
    const AcGeVector3d minor = minorAxis();
    for (int axis = 0; axis < 3; ++axis) {
        // Coordinate axis of c + M cos t + m sin t is extreme where
        // tan t = m_axis / M_axis.
        const double base = std::atan2(minor[axis], m_major[axis]);
        for (double t : {base, base + AcGeParam::kPi}) {
            // Extremes outside the arc must not widen the box. For major (2,0,0), minor (0,1,0)
            // and the range 0 to pi, y is extreme at pi/2 and 3 pi/2; the second is skipped, so y
            // spans 0 to 1.
            const double inRange = AcGeParam::angleInRange(t, m_startParam);
            if (inRange <= m_endParam && getPointAtParam(inRange, p) == Acad::eOk)
                extents.addPoint(p);
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_center, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::subTransformBy(const AcGeMatrix3d& m)
{
    const AcGeVector3d u = m * m_major;
    const AcGeVector3d v = m * minorAxis();
    // Taking the normal from the mapped axes lets a mirrored ellipse flip its normal and keep its
    // direction of travel. This object changes only after fromConic succeeds, so a collapsed image
    // leaves it as it was.
    AcDbEllipse* image = fromConic(m * m_center, u, v, m_startParam, m_endParam, u.crossProduct(v));
    if (image == nullptr)
        return Acad::eDegenerateGeometry;
    m_center = image->m_center;
    m_normal = image->m_normal;
    m_major = image->m_major;
    m_ratio = image->m_ratio;
    m_startParam = image->m_startParam;
    m_endParam = image->m_endParam;
    delete image;
    return Acad::eOk;
}

std::vector<double> AcDbEllipse::spanParams() const
{
    return DbGeom::evenParams(m_startParam, m_endParam, 8);
}

AcDbCurve* AcDbEllipse::makePiece(double from, double to) const
{
    // The copy brings centre, axes and ratio along, so only the range needs setting.
    auto* piece = new AcDbEllipse(*this);
    piece->setParams(from, to);
    return piece;
}
