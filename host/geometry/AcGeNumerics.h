#pragma once
#include "host/geometry/AcGePoint2d.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <algorithm>
#include <vector>

class AcGeCurve2d;

// The numerical methods behind the operations that have no closed form for
// every curve kind.  Internal to the stand-in host's geometry and database
// libraries.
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
using KronrodRule = boost::math::quadrature::gauss_kronrod<double, 15>;

// One rule over [a, b], its error in the integral's units.  Boost gives
// the error on the range mapped to [-1, 1]; weighed unscaled against a
// tolerance in the integral's units, the error of a span narrow in
// parameter (a spline of a hundred spans over [0, 1]) stood far above what
// its tolerance allows, and every span was halved to the last level.
template <class F>
double kronrodRule(const F& f, double a, double b, double& error, double* l1 = nullptr)
{
    const double value = KronrodRule::integrate(f, a, b, 0, 0.0, &error, l1);
    error *= 0.5 * (b - a);
    return value;
}

// Halves [a, b], whose rule gave value and error, until each part's error
// is within its share of allowed, at most depth times deep and splits
// times in all (counted down, left part first).
template <class F>
double refineIntegral(const F& f, double a, double b, double value, double error, double allowed, int depth,
                      int& splits)
{
    if (!(error > allowed) || depth <= 0 || splits <= 0)
        return value;
    --splits;
    const double mid = 0.5 * (a + b);
    double leftError = 0.0;
    double rightError = 0.0;
    const double left = kronrodRule(f, a, mid, leftError);
    const double right = kronrodRule(f, mid, b, rightError);
    const double leftPart = refineIntegral(f, a, mid, left, leftError, 0.5 * allowed, depth - 1, splits);
    return leftPart + refineIntegral(f, mid, b, right, rightError, 0.5 * allowed, depth - 1, splits);
}

// The integral of f over [a, b] to within the larger of absoluteTolerance
// and relativeTolerance times the integral of |f|, halving at most
// maxDepth times deep and maxSplits times in all.  Throws what the rule
// throws for a value that is not finite.
template <class F>
double adaptiveIntegral(const F& f, double a, double b, double absoluteTolerance, double relativeTolerance,
                        int maxDepth, int maxSplits)
{
    double error = 0.0;
    double l1 = 0.0;
    const double value = kronrodRule(f, a, b, error, &l1);
    int splits = maxSplits;
    return refineIntegral(f, a, b, value, error, std::max(absoluteTolerance, relativeTolerance * l1), maxDepth,
                          splits);
}
}
