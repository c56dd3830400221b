#include "engine/loops/CurveAreas.h"

#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeVector2d.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Far below what a drawing shows, far above the rounding of the integrand.
constexpr double kRelativeTolerance = 1e-13;
constexpr unsigned kMaxDepth = 15;

double Cross(const AcGeVector2d& a, const AcGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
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
    AcGeNurbCurve2d curve(placed);
    for (int i = 0; i < curve.numControlPoints(); ++i) {
        const AcGePoint2d p = curve.controlPointAt(i);
        curve.setControlPointAt(i, AcGePoint2d(p.x - reference.x, p.y - reference.y));
    }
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
    double total = 0.0;
    try {
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            total += boost::math::quadrature::gauss_kronrod<double, 15>::integrate(integrand, cuts[i], cuts[i + 1],
                                                                                   kMaxDepth, kRelativeTolerance);
    } catch (const std::exception&) {
        return kNaN;
    }
    return total;
}

// From the lower bound of the curve's interval to the upper one.
double ForwardSweep(const CKrvElement& element, const AcGePoint2d& reference)
{
    const AcGeCurve2d* curve = element.m_Curve.get();
    if (curve == nullptr)
        return element.m_Kind == kKindPoint ? 0.0 : kNaN;
    const AcGeInterval range = element.Interval();
    const double lower = range.lowerBound();
    const double upper = range.upperBound();
    switch (element.m_Kind) {
    case kKindLine:
        return Cross(curve->evalPoint(lower) - reference, curve->evalPoint(upper) - reference);
    case kKindArc:
    case kKindCircle: {
        const auto* arc = dynamic_cast<const AcGeCircArc2d*>(curve);
        return arc == nullptr ? kNaN : ConicSweep(*arc, arc->center(), lower, upper, reference);
    }
    case kKindEllipse: {
        const auto* ellipse = dynamic_cast<const AcGeEllipArc2d*>(curve);
        return ellipse == nullptr ? kNaN : ConicSweep(*ellipse, ellipse->center(), lower, upper, reference);
    }
    case kKindSpline: {
        const auto* spline = dynamic_cast<const AcGeNurbCurve2d*>(curve);
        return spline == nullptr ? kNaN : SplineSweep(*spline, lower, upper, reference);
    }
    default:
        return kNaN;
    }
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
