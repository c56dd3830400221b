#include "engine/elements/CTrueCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <boost/math/tools/minima.hpp>

#include "engine/elements/MovedSpline.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeVector2d.h"

namespace {

constexpr double kTurn = 6.283185307179586;

}  // namespace

CTrueCurve CTrueCurve::Part(const AcGePoint2d& a, const AcGePoint2d& b) const
{
    CTrueCurve part;
    part.m_Curve = m_Curve;
    part.m_Start = ParamNearest(a);
    part.m_End = ParamNearest(b);
    return part;
}

double CTrueCurve::ParamNearest(const AcGePoint2d& point) const
{
    if (!m_Curve)
        return m_Start;
    const double low = std::min(m_Start, m_End);
    const double high = std::max(m_Start, m_End);
    if (const auto* arc = dynamic_cast<const AcGeCircArc2d*>(m_Curve.get())) {
        // The direction from the centre, in the turn that holds the range:
        // the range is shorter than a turn, so the copy of the angle nearest
        // to its middle is the one inside it.
        const AcGeVector2d direction = point - arc->center();
        if (!(direction.length() > 0.0))
            return m_Start;
        const double middle = 0.5 * (low + high);
        double param = arc->paramOfDirection(direction);
        param += kTurn * std::round((middle - param) / kTurn);
        return std::min(high, std::max(low, param));
    }
    if (!(high > low))
        return low;
    // The piece lies within the tolerance of a part of the curve that is
    // nearly straight at that scale: the distance has one minimum there.
    // Near it the squared distance changes by next to nothing, and a curve
    // point evaluated far from the origin rounds by its distance from the
    // origin: the search would settle anywhere along a stretch of the curve,
    // and a piece's end at a bound of the range would miss the bound.  A
    // spline is searched moved so that the point lies at the origin, as the
    // area sweep integrates it.
    std::optional<AcGeNurbCurve2d> moved;
    if (const auto* spline = dynamic_cast<const AcGeNurbCurve2d*>(m_Curve.get()))
        moved.emplace(MovedToOrigin(*spline, point));
    const AcGeCurve2d& curve = moved ? *moved : *m_Curve;
    const AcGePoint2d target = moved ? AcGePoint2d(0.0, 0.0) : point;
    const auto distance = [&curve, &target](double t) {
        const AcGeVector2d d = curve.evalPoint(t) - target;
        return d.x * d.x + d.y * d.y;
    };
    const auto found =
        boost::math::tools::brent_find_minima(distance, low, high, std::numeric_limits<double>::digits / 2);
    // The search stops short of the bounds by its own precision: a piece's
    // end that is the range's end takes the bound itself.
    double best = found.first;
    double nearest = found.second;
    for (const double bound : {m_Start, m_End}) {
        const double d = distance(bound);
        if (d <= nearest) {
            best = bound;
            nearest = d;
        }
    }
    return best;
}
