#include "engine/loops/CurveAreas.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "engine/elements/MovedSpline.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeVector2d.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Far below what a drawing shows, far above the rounding of the integrand.
constexpr double kRelativeTolerance = 1e-13;
constexpr unsigned kMaxDepth = 15;

using Kronrod = boost::math::quadrature::gauss_kronrod<double, 15>;

double Cross(const AcGeVector2d& a, const AcGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}

// One Gauss-Kronrod rule over [a, b], with its error estimate in the units
// of the integral (the rule gives it for the range mapped onto [-1, 1]).
template <class F>
double Rule(const F& f, double a, double b, double& error, double* size = nullptr)
{
    const double estimate = Kronrod::integrate(f, a, b, 0, 0.0, &error, size);
    error *= 0.5 * std::fabs(b - a);
    return estimate;
}

// Halves [a, b] until the error estimate of each part is within its share
// of the absolute bound `tolerance`.
template <class F>
double Refine(const F& f, double a, double b, double estimate, double error, double tolerance, unsigned depth)
{
    if (!(error > tolerance) || depth == 0)
        return estimate;
    const double middle = 0.5 * (a + b);
    double leftError = 0.0;
    double rightError = 0.0;
    const double left = Rule(f, a, middle, leftError);
    const double right = Rule(f, middle, b, rightError);
    return Refine(f, a, middle, left, leftError, 0.5 * tolerance, depth - 1) +
           Refine(f, middle, b, right, rightError, 0.5 * tolerance, depth - 1);
}

// Adaptive quadrature with a tolerance relative to `size`, the integral of
// what the integrand's rounding is relative to (by default |f| itself), not
// to the integral: a piece that runs nearly toward the reference point
// sweeps next to no area, and a tolerance relative to that would halve its
// range down to the last level (2^15 parts) for nothing.
template <class F>
double Integrate(const F& f, double a, double b, double size = -1.0)
{
    double error = 0.0;
    double own = 0.0;
    const double estimate = Rule(f, a, b, error, &own);
    return Refine(f, a, b, estimate, error, kRelativeTolerance * (size < 0.0 ? own : size), kMaxDepth);
}

// A conic arc c + u cos t + v sin t: (p - c) x p' = u x v is constant, so
// the integral splits into the chord term about the centre and that
// constant times the parameter run.
double ConicSweep(const AcGeCurve2d& curve, const AcGePoint2d& centre, double lower, double upper,
                  const AcGePoint2d& reference)
{
    AcGeVector2dArray derivatives;
    const AcGePoint2d atLower = curve.evalPoint(lower, 1, derivatives);
    const double rate = Cross(atLower - centre, derivatives[0]);
    const AcGePoint2d atUpper = curve.evalPoint(upper);
    return Cross(centre - reference, atUpper - atLower) + rate * (upper - lower);
}

// The integral of (p - reference) x p' over the spans of a spline.  The
// spline is moved to the reference first: the differences of control points
// near each other are exact, while points evaluated far from the origin and
// then taken relative to the reference would carry the rounding of their
// distance from the origin, and the quadrature could never settle.
double SplineSweep(const AcGeNurbCurve2d& placed, double lower, double upper, const AcGePoint2d& reference)
{
    const AcGeNurbCurve2d curve = MovedToOrigin(placed, reference);
    std::vector<double> cuts{lower};
    for (int i = 0; i < curve.numKnots(); ++i) {
        const double knot = curve.knotAt(i);
        if (knot > cuts.back() && knot < upper)
            cuts.push_back(knot);
    }
    cuts.push_back(upper);
    const auto integrand = [&curve](double t) {
        AcGeVector2dArray derivatives;
        const AcGePoint2d p = curve.evalPoint(t, 1, derivatives);
        return Cross(p.asVector(), derivatives[0]);
    };
    // The cross product rounds relative to the product of the lengths of
    // its factors, however small their cross product.
    const auto factors = [&curve](double t) {
        AcGeVector2dArray derivatives;
        const AcGePoint2d p = curve.evalPoint(t, 1, derivatives);
        return p.asVector().length() * derivatives[0].length();
    };
    double total = 0.0;
    try {
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            double error = 0.0;
            const double size = Rule(factors, cuts[i], cuts[i + 1], error);
            total += Integrate(integrand, cuts[i], cuts[i + 1], std::fabs(size));
        }
    } catch (const std::exception&) {
        return kNaN;
    }
    return total;
}

// The length of a curve between two parameters, in either order: the
// speed integrated span by span (a circular arc in closed form), with the
// same quadrature as the areas, since a piece is a short part of its curve
// and a tolerance taken against the curve's whole length would never be met.
double CurveLength(const AcGeCurve2d& curve, double from, double to)
{
    const double lower = std::min(from, to);
    const double upper = std::max(from, to);
    if (const auto* arc = dynamic_cast<const AcGeCircArc2d*>(&curve))
        return arc->radius() * (upper - lower);
    std::vector<double> cuts{lower};
    if (const auto* spline = dynamic_cast<const AcGeNurbCurve2d*>(&curve)) {
        for (int i = 0; i < spline->numKnots(); ++i) {
            const double knot = spline->knotAt(i);
            if (knot > cuts.back() && knot < upper)
                cuts.push_back(knot);
        }
    }
    cuts.push_back(upper);
    const auto speed = [&curve](double t) {
        AcGeVector2dArray derivatives;
        curve.evalPoint(t, 1, derivatives);
        return derivatives[0].length();
    };
    double total = 0.0;
    try {
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            total += Integrate(speed, cuts[i], cuts[i + 1]);
    } catch (const std::exception&) {
        return kNaN;
    }
    return total;
}

// The integral of (p - reference) x p' along a curve from one parameter to
// another, in either order.
double CurveSweep(const AcGeCurve2d& curve, double from, double to, const AcGePoint2d& reference)
{
    if (const auto* arc = dynamic_cast<const AcGeCircArc2d*>(&curve))
        return ConicSweep(*arc, arc->center(), from, to, reference);
    if (const auto* ellipse = dynamic_cast<const AcGeEllipArc2d*>(&curve))
        return ConicSweep(*ellipse, ellipse->center(), from, to, reference);
    if (const auto* spline = dynamic_cast<const AcGeNurbCurve2d*>(&curve))
        return from <= to ? SplineSweep(*spline, from, to, reference) : -SplineSweep(*spline, to, from, reference);
    return kNaN;
}

// A piece that stands for another curve: out from its start to the curve,
// along the curve, and back to its end.  The two short steps keep the walk
// closed where a piece was cut off the chord rather than off the curve.
double StandInSweep(const CKrvElement& element, const AcGePoint2d& reference)
{
    const CTrueCurve& standsFor = element.m_TrueCurve;
    const AcGeInterval range = element.Interval();
    const AcGePoint2d start = element.m_Curve->evalPoint(range.lowerBound());
    const AcGePoint2d end = element.m_Curve->evalPoint(range.upperBound());
    const AcGePoint2d onStart = standsFor.m_Curve->evalPoint(standsFor.m_Start);
    const AcGePoint2d onEnd = standsFor.m_Curve->evalPoint(standsFor.m_End);
    return Cross(start - reference, onStart - reference) +
           CurveSweep(*standsFor.m_Curve, standsFor.m_Start, standsFor.m_End, reference) +
           Cross(onEnd - reference, end - reference);
}

// From the lower bound of the curve's interval to the upper one.
double ForwardSweep(const CKrvElement& element, const AcGePoint2d& reference)
{
    const AcGeCurve2d* curve = element.m_Curve.get();
    if (curve == nullptr)
        return element.m_Kind == kKindPoint ? 0.0 : kNaN;
    if (element.m_TrueCurve.IsSet())
        return StandInSweep(element, reference);
    const AcGeInterval range = element.Interval();
    const double lower = range.lowerBound();
    const double upper = range.upperBound();
    if (element.m_Kind == kKindLine)
        return Cross(curve->evalPoint(lower) - reference, curve->evalPoint(upper) - reference);
    if (element.m_Kind == kKindPoint)
        return kNaN;
    return CurveSweep(*curve, lower, upper, reference);
}

}  // namespace

double TwiceSweptArea(const CKrvElement& element, int from, const AcGePoint2d& reference)
{
    const double forward = ForwardSweep(element, reference);
    return from == 0 ? forward : -forward;
}

double WalkedArea(const CTracePath& path)
{
    if (path.Empty())
        return kNaN;
    // Any point will do; one on the boundary keeps the terms as small as the
    // region, wherever the drawing lies.
    const CKrvBoundaryNode& first = path.First();
    const AcGePoint3d start = first.m_Element->EndPoint(first.HomeEnd());
    const AcGePoint2d reference(start.x, start.y);
    double twice = 0.0;
    for (const auto& step : path.ByPosition())
        twice += TwiceSweptArea(*step.second.m_Element, step.second.HomeEnd(), reference);
    // The walks run clockwise: their integral is the negative area.
    return -0.5 * twice;
}

double ClosedElementArea(const CKrvElement& element)
{
    const AcGePoint3d start = element.EndPoint(0);
    return std::fabs(0.5 * TwiceSweptArea(element, 0, AcGePoint2d(start.x, start.y)));
}

double PieceLength(const CKrvElement& element)
{
    const CTrueCurve& standsFor = element.m_TrueCurve;
    if (!standsFor.IsSet())
        return element.m_Length;
    const double length = CurveLength(*standsFor.m_Curve, standsFor.m_Start, standsFor.m_End);
    return std::isfinite(length) ? length : element.m_Length;
}

bool PieceEndsOnItsCurve(const CKrvElement& element, double tolerance)
{
    const CTrueCurve& standsFor = element.m_TrueCurve;
    if (!standsFor.IsSet())
        return true;
    if (!element.m_Curve)
        return false;
    const AcGeInterval range = element.Interval();
    const AcGePoint2d start = element.m_Curve->evalPoint(range.lowerBound());
    const AcGePoint2d end = element.m_Curve->evalPoint(range.upperBound());
    return start.distanceTo(standsFor.m_Curve->evalPoint(standsFor.m_Start)) <= tolerance &&
           end.distanceTo(standsFor.m_Curve->evalPoint(standsFor.m_End)) <= tolerance;
}

AcGePoint2d MeasuredEnd(const CKrvElement& element, int end)
{
    const CTrueCurve& standsFor = element.m_TrueCurve;
    if (standsFor.IsSet())
        return standsFor.m_Curve->evalPoint(end == 0 ? standsFor.m_Start : standsFor.m_End);
    const AcGePoint3d point = element.EndPoint(end);
    return AcGePoint2d(point.x, point.y);
}
