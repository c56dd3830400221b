/*
 * Represents a circular arc, or a whole circle, as a center, a radius, a unit reference direction,
 * a travel direction and a parameter interval in radians. A parameter is the angle from the
 * reference direction, measured along the travel, so it grows from start to end for clockwise arcs
 * too. Evaluation turns a parameter into a point, and paramOfDirection goes the other way for
 * closest points, parameters and bounds. The setters that build an arc from points derive these
 * same fields, and input that defines no arc collapses to a zero-radius circle at the start point.
 */
#include "host/geometry/AcGeCircArc2d.h"

#include "host/geometry/AcGeMatrix2d.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/IntervalSplit.h"

#include <algorithm>
#include <cmath>

using AcGeParam::kTwoPi;

namespace
{
// Positive when b lies counter-clockwise of a, negative when clockwise, zero when they are
// parallel.
double cross(const AcGeVector2d& a, const AcGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}
}

AcGeCircArc2d::AcGeCircArc2d() = default;

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius)
{
    set(center, radius);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                             const AcGeVector2d& refVec, bool isClockWise)
{
    set(center, radius, startAngle, endAngle, refVec, isClockWise);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint)
{
    set(startPoint, point, endPoint);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge)
{
    set(startPoint, endPoint, bulge);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius)
{
    return set(center, radius, 0.0, kTwoPi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                                  const AcGeVector2d& refVec, bool isClockWise)
{
    m_center = center;
    m_radius = std::fabs(radius);
    const double len = refVec.length();
    // A zero reference vector cannot be normalized, so the X axis stands in for it.
    m_refVec = len > 0.0 ? refVec / len : AcGeVector2d::kXAxis;
    m_clockwise = isClockWise;
    m_lower = startAngle;
    m_upper = AcGeParam::arcEndParam(startAngle, endAngle);
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& point,
                                  const AcGePoint2d& endPoint)
{
    AcGe::ErrorCondition ignored;
    return set(startPoint, point, endPoint, ignored);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& point,
                                  const AcGePoint2d& endPoint, AcGe::ErrorCondition& error)
{
    const AcGeVector2d a = point - startPoint;
    const AcGeVector2d b = endPoint - startPoint;
    const double d = 2.0 * cross(a, b);
    // The limit grows with the squared size of the input, so the collinearity test does not depend
    // on the drawing's units. The negated comparison below also rejects NaN.
    const double scale = a.lengthSqrd() + b.lengthSqrd();
    // Collinear within rounding (which includes coincident points): no
    // circle passes through them.
    if (!(std::fabs(d) > 1e-14 * scale) || !std::isfinite(d))
    {
        error = AcGe::kLinearlyDependentArg1Arg2Arg3;
        return makeDegenerate(startPoint);
    }
    // Circumcenter relative to the start point.
    const AcGeVector2d c((b.y * a.lengthSqrd() - a.y * b.lengthSqrd()) / d,
                         (a.x * b.lengthSqrd() - b.x * a.lengthSqrd()) / d);
    const AcGePoint2d center = startPoint + c;
    // For example, (0, 0), (1, 1), (2, 0) give a = (1, 1), b = (2, 0), d = -4 and the center (1,
    // 0): the path over the top from left to right is clockwise.
    const bool clockwise = d < 0.0;
    m_center = center;
    m_radius = c.length();
    m_refVec = AcGeVector2d::kXAxis;
    m_clockwise = clockwise;
    // The reference direction and travel direction must be set by now, because paramOfDirection
    // measures against them. It still ranges from the previous m_lower, which is why the angles
    // are normalized before use.
    const double start = paramOfDirection(startPoint - center);
    const double end = paramOfDirection(endPoint - center);
    m_lower = AcGeParam::normalizeAngle(start);
    m_upper = AcGeParam::arcEndParam(m_lower, AcGeParam::normalizeAngle(end));
    error = AcGe::kOk;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge)
{
    AcGe::ErrorCondition ignored;
    return set(startPoint, endPoint, bulge, ignored);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                                  AcGe::ErrorCondition& error)
{
    const AcGeVector2d chord = endPoint - startPoint;
    const double c = chord.length();
    // A zero bulge means a straight segment, which has no finite radius; it is refused along with
    // coincident ends and values that are not finite.
    if (!(c > 0.0) || bulge == 0.0 || !std::isfinite(bulge) || !std::isfinite(c))
    {
        error = AcGe::kDegenerateGeometry;
        return makeDegenerate(startPoint);
    }
    // The bulge is the tangent of a quarter of the sweep, so a bulge of 1 gives 4 * pi/4 = pi, a
    // half circle. Its sign only selects the direction.
    const double sweep = 4.0 * std::atan(std::fabs(bulge));
    const bool clockwise = bulge < 0.0;
    // The center lies on the chord's bisector, cot(sweep / 2) half-chords
    // away: to the left for a counter-clockwise arc under half a turn, to the
    // right beyond it (cot < 0), mirrored for a clockwise arc.
    const AcGeVector2d left(-chord.y / c, chord.x / c);
    // From (0, 0) to (2, 0) with bulge 1 the tangent is of pi/2, so the offset vanishes up to
    // rounding: center (1, 0), radius 1, with the arc passing through (1, -1).
    const double offset = 0.5 * c / std::tan(0.5 * sweep);
    const AcGePoint2d mid = startPoint + chord * 0.5;
    m_center = mid + left * (clockwise ? -offset : offset);
    m_radius = 0.5 * c / std::sin(0.5 * sweep);
    m_refVec = AcGeVector2d::kXAxis;
    m_clockwise = clockwise;
    m_lower = AcGeParam::normalizeAngle(paramOfDirection(startPoint - m_center));
    // The end follows from the sweep and not from the end point's angle, so it may exceed 2pi but
    // never falls below m_lower.
    m_upper = m_lower + sweep;
    error = AcGe::kOk;
    return *this;
}

// Every parameter then evaluates to the point itself, so callers that drop the error code still
// hold a usable object. A zero radius is what tells them of the failure.
AcGeCircArc2d& AcGeCircArc2d::makeDegenerate(const AcGePoint2d& point)
{
    m_center = point;
    m_radius = 0.0;
    m_refVec = AcGeVector2d::kXAxis;
    m_clockwise = false;
    m_lower = 0.0;
    m_upper = kTwoPi;
    return *this;
}

AcGePoint2d AcGeCircArc2d::startPoint() const
{
    return evalPoint(m_lower);
}

AcGePoint2d AcGeCircArc2d::endPoint() const
{
    return evalPoint(m_upper);
}

AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& center)
{
    m_center = center;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double radius)
{
    m_radius = std::fabs(radius);
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAngle, double endAngle)
{
    m_lower = startAngle;
    m_upper = AcGeParam::arcEndParam(startAngle, endAngle);
    return *this;
}

// Parameters are measured from this direction, so changing it turns the arc about its center. A
// zero vector leaves the old direction in place, unlike in set().
AcGeCircArc2d& AcGeCircArc2d::setRefVec(const AcGeVector2d& refVec)
{
    const double len = refVec.length();
    if (len > 0.0)
        m_refVec = refVec / len;
    return *this;
}

AcGeEntity2d* AcGeCircArc2d::copy() const
{
    return new AcGeCircArc2d(*this);
}

AcGeEntity2d& AcGeCircArc2d::transformBy(const AcGeMatrix2d& m)
{
    const AcGeVector2d u = m * m_refVec;
    // Both images must be taken before m_refVec changes, since perpRef() derives from it. The
    // interval needs no change because the reference direction carries the rotation.
    const AcGeVector2d w = m * perpRef();
    const double k = m.scale();
    m_center = m * m_center;
    m_radius *= k;
    const double len = u.length();
    if (len > 0.0)
        m_refVec = u / len;
    // A mirror turns the direction of travel.
    m_clockwise = cross(u, w) < 0.0;
    return *this;
}

void AcGeCircArc2d::getInterval(AcGeInterval& interval) const
{
    interval.set(m_lower, m_upper);
}

bool AcGeCircArc2d::setInterval(const AcGeInterval& interval)
{
    if (!interval.isBounded())
        return false;
    // The bounds are taken as given, without reduction to one turn, so a sweep may exceed 2pi.
    m_lower = interval.lowerBound();
    m_upper = interval.upperBound();
    return true;
}

bool AcGeCircArc2d::setInterval()
{
    m_lower = 0.0;
    m_upper = kTwoPi;
    return true;
}

// The direction of travel at parameter 0. Evaluation and angle measurement both go through this
// vector, so neither needs a separate clockwise case.
AcGeVector2d AcGeCircArc2d::perpRef() const
{
    const AcGeVector2d left(-m_refVec.y, m_refVec.x);
    return m_clockwise ? -left : left;
}

AcGePoint2d AcGeCircArc2d::evalPoint(double param) const
{
    return m_center + (m_refVec * std::cos(param) + perpRef() * std::sin(param)) * m_radius;
}

AcGePoint2d AcGeCircArc2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const
{
    const double c = std::cos(param);
    const double s = std::sin(param);
    const AcGeVector2d v = perpRef();
    derivArray.setLogicalLength(numDeriv > 0 ? numDeriv : 0);
    // The k-th derivative is the radius vector turned k quarter turns.
    const double cs[4][2] = {{c, s}, {-s, c}, {-c, -s}, {s, -c}};
    // Derivatives repeat every four orders, hence k % 4; order 1 uses (-s, c), the tangent scaled
    // by the radius. Output slot k - 1 holds order k, as the point itself is returned separately.
    for (int k = 1; k <= numDeriv; ++k)
        derivArray[k - 1] = (m_refVec * cs[k % 4][0] + v * cs[k % 4][1]) * m_radius;
    return m_center + (m_refVec * c + v * s) * m_radius;
}

double AcGeCircArc2d::length(double fromParam, double toParam, double) const
{
    return m_radius * std::fabs(toParam - fromParam);
}

double AcGeCircArc2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    if (!(m_radius > 0.0))
        return datumParam;
    // Arc length over radius is an angle: length 3 on radius 2 moves 1.5 radians. The result is
    // clamped to the interval, so a length that overruns the arc stops at its end.
    const double t = datumParam + (posParamDir ? len : -len) / m_radius;
    return std::min(std::max(t, m_lower), m_upper);
}

// Components along the reference and travel vectors give the angle, which is then placed in the
// turn beginning at m_lower - slack. Callers therefore compare only with m_upper to learn whether
// the direction lies in the sweep.
double AcGeCircArc2d::paramOfDirection(const AcGeVector2d& direction, double slack) const
{
    const double x = direction.dotProduct(m_refVec);
    const double y = direction.dotProduct(perpRef());
    return AcGeParam::angleInRange(std::atan2(y, x), m_lower - slack);
}

bool AcGeCircArc2d::containsParam(double param, const AcGeTol& tol) const
{
    // Dividing by the radius turns the distance tolerance into an angle: 0.001 on radius 10 allows
    // 0.0001 radians.
    const double slack = m_radius > 0.0 ? tol.equalPoint() / m_radius : 0.0;
    return param >= m_lower - slack && param <= m_upper + slack;
}

AcGePoint2d AcGeCircArc2d::closestPointTo(const AcGePoint2d& point, const AcGeTol&) const
{
    const AcGeVector2d v = point - m_center;
    if (v.length() > 0.0)
    {
        const double t = paramOfDirection(v);
        if (t <= m_upper)
            return evalPoint(t);
    }
    // Outside the sweep (or at the center, where every point of the arc is
    // as close): the nearer end.
    const AcGePoint2d s = startPoint();
    const AcGePoint2d e = endPoint();
    return point.distanceTo(s) <= point.distanceTo(e) ? s : e;
}

double AcGeCircArc2d::paramOf(const AcGePoint2d& point, const AcGeTol& tol) const
{
    const AcGeVector2d v = point - m_center;
    if (!(v.length() > 0.0) || !(m_radius > 0.0))
        return m_lower;
    // Without slack, a point a rounding error before the start would come out almost a whole turn
    // later. With it the angle lands just below m_lower and is raised to it. The cap keeps the
    // slack tiny on very small radii. Points past the end are not clamped to m_upper.
    const double slack = std::min(tol.equalPoint() / m_radius, 1e-6);
    return std::max(paramOfDirection(v, slack), m_lower);
}

bool AcGeCircArc2d::isClosed(const AcGeTol& tol) const
{
    const double slack = m_radius > 0.0 ? tol.equalPoint() / m_radius : 0.0;
    return m_upper - m_lower >= kTwoPi - slack || startPoint().isEqualTo(endPoint(), tol);
}

void AcGeCircArc2d::getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const
{
    SplitCopiesAt(*this, &AcGeCircArc2d::m_lower, &AcGeCircArc2d::m_upper, param, piece1, piece2);
}

AcGeCurve2d& AcGeCircArc2d::reverseParam()
{
    // Turning the direction of travel maps the point at t to the one at -t;
    // [-upper, -lower] then runs from the old end to the old start, moved by
    // whole turns to start in [0, 2pi).
    m_clockwise = !m_clockwise;
    const double lower = -m_upper;
    const double upper = -m_lower;
    // One shift for both bounds preserves the sweep: 0 to pi/2 becomes -pi/2 to 0, then 3pi/2 to
    // 2pi.
    const double shift = AcGeParam::normalizeAngle(lower) - lower;
    m_lower = lower + shift;
    m_upper = upper + shift;
    return *this;
}

AcGeBoundBlock2d AcGeCircArc2d::boundBlock() const
{
    AcGeBoundBlock2d box(startPoint(), endPoint());
    const AcGeVector2d axes[4] = {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}};
    // An arc reaches its extremes at its ends or where it crosses an axis direction. A
    // counter-clockwise unit arc from 0 to pi/2 about the origin meets +X and +Y but not -X at pi,
    // so its box is (0, 0) to (1, 1).
    for (const AcGeVector2d& axis : axes)
    {
        // Every turn of a sweep beyond 2pi passes the same extreme points.
        const double t = paramOfDirection(axis);
        if (t <= m_upper)
            box.extend(m_center + axis * m_radius);
    }
    return box;
}
