/*
 * Implements a circle as a curve whose parameter is an angle in radians over one full turn.
 * Geometry that depends on the plane is delegated to a temporary DbCircular built from centre,
 * normal and radius, while lengths and area come from closed formulas. Operations that would break
 * the circular shape yield an ellipse, and splitting yields arcs, so callers must expect other
 * curve types back.
 */
#include "host/database/AcDbCircle.h"

#include <cmath>

#include "host/database/AcDbArc.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/DbCircular.h"
#include "host/database/DbGeom.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbCircle, AcDbCurve)

using AcGeParam::kTwoPi;

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_normal(DbGeom::unitNormal(normal)), m_radius(radius)
{
}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_center = center;
    return es;
}

Acad::ErrorStatus AcDbCircle::setRadius(double radius)
{
    // Written as a negated comparison so that NaN is refused along with negative values; zero is
    // accepted.
    if (!(radius >= 0.0))
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_radius = radius;
    return es;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const
{
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const
{
    param = kTwoPi;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    point = DbCircular{m_center, m_normal, m_radius}.pointAt(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    deriv = DbCircular{m_center, m_normal, m_radius}.derivAt(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    double angle = 0.0;
    // Fails when the point is off the circle by more than the tolerance, which grows with the size
    // of the coordinates. param is written only on success.
    if (!DbCircular{m_center, m_normal, m_radius}.angleOf(point, 0.0, pointTolerance(), angle))
        return Acad::eInvalidInput;
    param = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getDistAtParam(double param, double& dist) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    // Arc length is angle times radius: half a turn at radius 2 gives 2 pi.
    dist = param * m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtDist(double dist, double& param) const
{
    // A zero radius is refused because the distance is divided by it. The limits allow a relative
    // rounding error of 1e-12 at both ends, and the negated tests also reject NaN.
    if (!(m_radius > 0.0) || !(dist >= -1e-12 * m_radius) || !(dist <= kTwoPi * m_radius * (1.0 + 1e-12)))
        return Acad::eInvalidInput;
    // Clamping removes the rounding that the check above let through. At radius 2 a distance of pi
    // gives pi / 2.
    param = std::fmin(std::fmax(dist / m_radius, 0.0), kTwoPi);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getArea(double& area) const
{
    area = AcGeParam::kPi * m_radius * m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    double lower = 0.0;
    double upper = kTwoPi;
    DbCircular image{};
    AcDbCurve* ellipse = nullptr;
    // Three outcomes: true fills image with a circle, false with an ellipse hands over a new
    // object, and false without one means the projection has no usable shape. The range written to
    // lower and upper is not needed for a full circle.
    if (DbCircular{m_center, m_normal, m_radius}.project(plane, lower, upper, image, ellipse)) {
        projected = new AcDbCircle(image.center, image.normal, image.radius);
    } else if (ellipse != nullptr) {
        projected = ellipse;
    } else {
        return Acad::eDegenerateGeometry;
    }
    copyPropertiesTo(*projected);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const
{
    double scale = 0.0;
    // A uniform scale keeps the circle, so the base class can do the copy. Other transforms need a
    // new type, which subTransformBy cannot produce in place.
    if (DbGeom::isUniformScale(m, scale))
        return AcDbEntity::getTransformedCopy(m, copy);
    copy = nullptr;
    AcDbEllipse* ellipse = DbCircular{m_center, m_normal, m_radius}.transformedEllipse(m, 0.0, kTwoPi);
    if (ellipse == nullptr)
        return Acad::eDegenerateGeometry;
    copyPropertiesTo(*ellipse);
    copy = ellipse;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const
{
    extents = DbCircular{m_center, m_normal, m_radius}.extents(0.0, kTwoPi);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_center, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subTransformBy(const AcGeMatrix3d& m)
{
    DbCircular image{};
    double shift = 0.0;
    // The members are replaced only after success, so a refused transform leaves the circle
    // unchanged. shift is dropped because a circle stores no start angle.
    if (!DbCircular{m_center, m_normal, m_radius}.transform(m, image, shift))
        return Acad::eCannotScaleNonUniformly;
    m_center = image.center;
    m_normal = image.normal;
    m_radius = image.radius;
    return Acad::eOk;
}

std::vector<double> AcDbCircle::spanParams() const
{
    // The base class samples these parameters for pointTolerance and for its closest-point search,
    // which this class does not override.
    return DbGeom::evenParams(0.0, kTwoPi, 4);
}

AcDbCurve* AcDbCircle::makePiece(double from, double to) const
{
    // Called by getSplitCurves for each stretch between cuts: one cut at pi gives the arcs 0 to pi
    // and pi to 2 pi. The caller owns the arc.
    return new AcDbArc(m_center, m_normal, m_radius, from, to);
}
