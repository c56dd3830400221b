#pragma once
#include "host/geometry/AcGePoint2d.h"

#include <vector>

class AcGeCurve2d;

// The numerical methods behind the operations that have no closed form for
// every curve kind.  Internal to the geometry library.
namespace AcGeNumerics
{
// v rounded to a double.  32-bit x86 code computes on the x87 unit, which
// keeps intermediate results in 80 bits: a value compared against a bound
// could pass the test and round onto the bound afterwards.
inline double rounded(double v)
{
    volatile double r = v;
    return r;
}

// Parameters cutting the curve's interval into spans on which it is simple
// (a line, at most a quarter turn of a conic, one knot span of a spline).
// The first is the lower bound, the last the upper bound.
std::vector<double> breakParams(const AcGeCurve2d& curve);
// Parameters of a polyline that follows the curve within a few percent of
// each chord, ends included.
std::vector<double> polylineParams(const AcGeCurve2d& curve);
// Largest coordinate magnitude and size of the curve: the unit of its
// rounding errors.
double scaleOf(const AcGeCurve2d& curve);

// Parameter of the point of the curve's interval closest to point.
double closestParam(const AcGeCurve2d& curve, const AcGePoint2d& point);
// Same, searched only in [lower, upper].
double localClosestParam(const AcGeCurve2d& curve, const AcGePoint2d& point, double lower, double upper);
double arcLength(const AcGeCurve2d& curve, double fromParam, double toParam);

// Newton's method on a(s) = b(t) from the given start, within both
// intervals.  False when the tangents became parallel (tangency, overlap);
// the caller judges the distance that remains either way.
bool solveIntersection(const AcGeCurve2d& a, const AcGeCurve2d& b, double& s, double& t);
// Descends to a local minimum of |a(s) - b(t)| within both intervals.
void minimizeDistance(const AcGeCurve2d& a, const AcGeCurve2d& b, double& s, double& t);
// Closest pair of points of the two curves; returns the distance.
double closestPair(const AcGeCurve2d& a, const AcGeCurve2d& b, double& s, double& t);
}
