#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeInterval.h"
#include "host/geometry/AcGeKnotVector.h"

// The parameterisation every curve of the host shares, written once so that
// the geometry library and the drawing database agree on parameter values:
//  - arcs: the parameter is the angle; the end parameter is the end angle,
//    plus 2pi when it is not above the start angle;
//  - circles: [0, 2pi] from the reference (X) axis;
//  - ellipses: the parametric (eccentric) angle t of c + a cos t U + b sin t V,
//    not the polar angle theta of the point: tan(theta) = (b / a) tan(t);
//  - splines: the knot values, over the domain [k_degree, k_n] (n control
//    points).
namespace AcGeParam
{
constexpr double kPi = 3.14159265358979323846264338327950288;
constexpr double kTwoPi = 6.28318530717958647692528676655900577;

// angle moved by whole turns into [0, 2pi).
HOST_API double normalizeAngle(double angle);
// angle moved by whole turns into [lower, lower + 2pi).
HOST_API double angleInRange(double angle, double lower);
HOST_API double arcEndParam(double startAngle, double endAngle);
HOST_API AcGeInterval arcInterval(double startAngle, double endAngle);
HOST_API AcGeInterval circleInterval();
// Polar angle (from the major axis) to parametric angle, in the same turn.
HOST_API double ellipseParamOfAngle(double angle, double majorRadius, double minorRadius);
// Parametric angle to polar angle, in the same turn.
HOST_API double ellipseAngleOfParam(double param, double majorRadius, double minorRadius);
// [k_degree, k_n]; an empty interval [0, 0] when the knots are too few for
// the degree.
HOST_API AcGeInterval splineDomain(int degree, const AcGeKnotVector& knots);
}
