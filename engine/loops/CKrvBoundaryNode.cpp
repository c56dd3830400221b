#include "engine/loops/CKrvBoundaryNode.h"

#include <algorithm>
#include <cmath>

#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeVector2dArray.h"

namespace {

// Without the host's tolerance: a short element still has its direction.
AcGeVector2d Unit(const AcGeVector2d& v)
{
    const double length = v.length();
    return length > 0.0 ? AcGeVector2d(v.x / length, v.y / length) : v;
}

// First and second derivative at an end of the element's 2D curve, with the
// sign of travel away from that end folded into the first.
bool EndDerivatives(const CKrvElement& element, int end, AcGeVector2d& first, AcGeVector2d& second)
{
    if (!element.m_Curve)
        return false;
    const AcGeInterval interval = element.Interval();
    const double param = end == 0 ? interval.lowerBound() : interval.upperBound();
    AcGeVector2dArray derivs;
    element.m_Curve->evalPoint(param, 2, derivs);
    if (derivs.length() < 1)
        return false;
    first = end == 0 ? derivs[0] : -derivs[0];
    second = derivs.length() > 1 ? derivs[1] : AcGeVector2d(0.0, 0.0);
    return first.length() > 0.0;
}

// The way out along which nearly tangent edges are compared: half of
// m_SubFuzz, where end points and curves count as one.
double TangentReach()
{
    return 0.5 * g_fuzz.m_SubFuzz;
}

}  // namespace

AcGePoint2d CKrvBoundaryNode::HomePoint() const
{
    const AcGePoint3d p = m_Element->EndPoint(HomeEnd());
    return AcGePoint2d(p.x, p.y);
}

AcGeVector2d CKrvBoundaryNode::Direction(int end) const
{
    const CKrvElement& element = *m_Element;
    const AcGePoint3d from3 = element.EndPoint(end);
    const AcGePoint2d from(from3.x, from3.y);
    if (element.m_Kind == kKindLine) {
        const AcGePoint3d to = element.EndPoint(1 - end);
        return Unit(AcGeVector2d(to.x - from.x, to.y - from.y));
    }
    AcGeVector2d first;
    AcGeVector2d second;
    if (EndDerivatives(element, end, first, second))
        return Unit(first);
    // A curve with a vanishing derivative at its end (a spline with a
    // repeated control point) still leaves along its first chord.
    const AcGeInterval interval = element.Interval();
    const double length = interval.upperBound() - interval.lowerBound();
    const double param = interval.lowerBound() + (end == 0 ? 0.25 : 0.75) * length;
    const AcGeVector2d chord = element.PointAtParam(param) - from;
    return Unit(chord);
}

double CKrvBoundaryNode::Curvature(int end) const
{
    if (m_Element->m_Kind == kKindLine)
        return 0.0;
    AcGeVector2d first;
    AcGeVector2d second;
    if (!EndDerivatives(*m_Element, end, first, second))
        return 0.0;
    // Reversing the direction of travel keeps the second derivative and
    // flips the first, so the cross product gives the curvature of the way
    // out at either end.
    const double speed = first.length();
    return (first.x * second.y - first.y * second.x) / (speed * speed * speed);
}

CEdgeTurnKey CKrvBoundaryNode::TurnKey(const AcGeVector2d& reference) const
{
    const int end = HomeEnd();
    CEdgeTurnKey key;
    key.m_Angle = CounterClockwiseAngle(reference, Direction(end));
    key.m_Curvature = Curvature(end);
    return key;
}

double NearTangentBand(double ka, double kb)
{
    return std::min(kNearTangentAngle, (std::fabs(ka) + std::fabs(kb)) * TangentReach());
}

double TurnLead(double apart, double ka, double kb)
{
    if (std::fabs(apart) > kTangentTieAngle && std::fabs(apart) <= NearTangentBand(ka, kb)) {
        const double lead = apart + (kb - ka) * TangentReach();
        if (lead != 0.0)
            return lead;
    }
    return apart;
}

bool TurnKeyLess(const CEdgeTurnKey& a, const CEdgeTurnKey& b)
{
    const double apart = b.m_Angle - a.m_Angle;
    if (std::fabs(apart) > kTangentTieAngle)
        return TurnLead(apart, a.m_Curvature, b.m_Curvature) > 0.0;
    return a.m_Curvature < b.m_Curvature;
}
