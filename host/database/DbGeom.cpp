#include "host/database/DbGeom.h"

#include <cmath>
#include <exception>
#include <limits>

#include "host/geometry/AcGeNumerics.h"
#include "host/geometry/AcGeParam.h"

namespace DbGeom
{
AcGeVector3d unitNormal(const AcGeVector3d& normal)
{
    const double length = normal.length();
    if (!std::isfinite(length) || length <= 0.0)
        return AcGeVector3d::kZAxis;
    return normal / length;
}

void ocsAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis)
{
    const AcGeVector3d n = unitNormal(normal);
    const double limit = 1.0 / 64.0;
    // When the normal is almost Z, its cross product with Z would be too short to give a stable
    // direction, so Y takes over. For the normal (1, 0, 0) the helper is Z, which gives X axis (0,
    // 1, 0) and Y axis (0, 0, 1).
    const AcGeVector3d helper = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? AcGeVector3d::kYAxis
                                                                                     : AcGeVector3d::kZAxis;
    xAxis = unitNormal(helper.crossProduct(n));
    yAxis = n.crossProduct(xAxis);
}

AcGePoint3d ocsToWorld(const AcGeVector3d& normal, const AcGePoint3d& point)
{
    return AcGePoint3d::kOrigin + ocsToWorld(normal, point.asVector());
}

AcGeVector3d ocsToWorld(const AcGeVector3d& normal, const AcGeVector3d& vector)
{
    AcGeVector3d x;
    AcGeVector3d y;
    ocsAxes(normal, x, y);
    return x * vector.x + y * vector.y + unitNormal(normal) * vector.z;
}

AcGePoint3d worldToOcs(const AcGeVector3d& normal, const AcGePoint3d& point)
{
    AcGeVector3d x;
    AcGeVector3d y;
    ocsAxes(normal, x, y);
    const AcGeVector3d v = point.asVector();
    // The three axes are perpendicular unit vectors, so dot products with them undo ocsToWorld.
    return AcGePoint3d(v.dotProduct(x), v.dotProduct(y), v.dotProduct(unitNormal(normal)));
}

double ocsAngle(const AcGeVector3d& normal, const AcGeVector3d& direction)
{
    AcGeVector3d x;
    AcGeVector3d y;
    ocsAxes(normal, x, y);
    // The direction need not have unit length, and its part along the normal drops out.
    return AcGeParam::normalizeAngle(std::atan2(direction.dotProduct(y), direction.dotProduct(x)));
}

AcGeVector3d ocsDirection(const AcGeVector3d& normal, double angle)
{
    AcGeVector3d x;
    AcGeVector3d y;
    ocsAxes(normal, x, y);
    return x * std::cos(angle) + y * std::sin(angle);
}

bool isUniformScale(const AcGeMatrix3d& m, double& scale)
{
    const AcGeVector3d x = m * AcGeVector3d::kXAxis;
    const AcGeVector3d y = m * AcGeVector3d::kYAxis;
    const AcGeVector3d z = m * AcGeVector3d::kZAxis;
    scale = x.length();
    // The tolerance grows with scales above 1. Dot products grow with the square of the scale,
    // hence tol * scale below: at scale 1000 lengths may differ by 1e-6 and dot products by 1e-3.
    // Handedness is not tested, so mirrors pass.
    const double tol = 1e-9 * (scale > 1.0 ? scale : 1.0);
    return scale > 0.0 && std::fabs(y.length() - scale) <= tol && std::fabs(z.length() - scale) <= tol &&
           std::fabs(x.dotProduct(y)) <= tol * scale && std::fabs(y.dotProduct(z)) <= tol * scale &&
           std::fabs(z.dotProduct(x)) <= tol * scale;
}

AcGeVector3d transformNormal(const AcGeMatrix3d& m, const AcGeVector3d& normal)
{
    AcGeVector3d x;
    AcGeVector3d y;
    ocsAxes(normal, x, y);
    return unitNormal((m * x).crossProduct(m * y));
}

bool principalAxes(const AcGeVector3d& u, const AcGeVector3d& v, const AcGeVector3d& n, ConicAxes& axes)
{
    const double uu = u.dotProduct(u);
    const double vv = v.dotProduct(v);
    const double uv = u.dotProduct(v);
    // The squared length of u cos t + v sin t is largest at this angle. For u = (1, 0, 0) and v =
    // (0, 2, 0) it is atan2(0, -3) / 2 = pi/2, so major is v, minor is -u and the ratio 0.5.
    double t0 = 0.5 * std::atan2(2.0 * uv, uu - vv);
    AcGeVector3d major = u * std::cos(t0) + v * std::sin(t0);
    AcGeVector3d minor = v * std::cos(t0) - u * std::sin(t0);
    if (minor.lengthSqrd() > major.lengthSqrd()) {
        // Rounding can leave nearly equal axes in the wrong order. A quarter turn exchanges them,
        // and the sign change keeps their sense of rotation.
        t0 += AcGeParam::kPi / 2.0;
        const AcGeVector3d swap = major;
        major = minor;
        minor = -swap;
    }
    const double a = major.length();
    const double b = minor.length();
    // A minor axis a billionth of the major one is a flat conic: its
    // parameter would no longer follow the points.
    if (!(a > 0.0) || !std::isfinite(a) || b <= 1e-9 * a)
        return false;
    // Close to a * b when the conic faces n, to -a * b when it faces away, and to zero when it is
    // edge-on.
    const double side = major.crossProduct(minor).dotProduct(unitNormal(n));
    if (std::fabs(side) <= 1e-9 * a * b)
        return false;
    axes.major = major;
    axes.ratio = b / a;
    axes.offset = t0;
    axes.reversed = side < 0.0;
    return true;
}

namespace
{
// Halving a piece halves its share of the allowed error; this many halvings
// below the first of the whole interval reach pieces of a millionth of it,
// enough for the cusp of a curve whose control points repeat.
constexpr int kMaxDepth = 20;
// And no integral splits more often than this below that first halving:
// where the error will not fall (the speed of an ellipse a millionth as
// wide as long turns on a millionth of its parameter), the halvings would
// otherwise double the work at every level.
constexpr int kMaxSplits = 2000;
}

double integrate(const std::function<double(double)>& f, double a, double b, double absoluteTolerance,
                 double relativeTolerance)
{
    if (!(b > a))
        return 0.0;
    try {
        return AcGeNumerics::adaptiveIntegral(f, a, b, absoluteTolerance, relativeTolerance, kMaxDepth + 1,
                                              kMaxSplits + 1);
    } catch (const std::exception&) {
        // The quadrature refuses a value that is not finite; so does every
        // caller of a measure.
        return std::numeric_limits<double>::quiet_NaN();
    }
}

std::vector<double> evenParams(double lower, double upper, int pieces)
{
    std::vector<double> params;
    // The last value is upper itself, not a rounded sum, so that the end is met exactly.
    for (int i = 0; i <= pieces; ++i)
        params.push_back(i == pieces ? upper : lower + (upper - lower) * i / pieces);
    return params;
}
}
