#include "engine/elements/OverlappingArcs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/AbortPoll.h"
#include "engine/elements/CoveredRuns.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTurn = 2.0 * kPi;

// Directions of ellipses' major axes closer than this fall in one cell.
constexpr double kAxisCell = 1e-9;

// An arc of a circle, or of an ellipse with its axes.  Its stretch is
// measured counter-clockwise: on a circle by the angle from the x axis, on
// an ellipse by the parametric angle from its major axis, the axis pointing
// into the half turn of directions [0, pi).
struct CArc {
    ElementPos m_Position;
    bool m_Elliptical = false;
    AcGePoint2d m_Centre;
    double m_Radius = 0.0;
    // The minor radius and the major axis's direction (the radius and 0 for
    // a circle).
    double m_Minor = 0.0;
    double m_Axis = 0.0;
    // The stretch it covers counter-clockwise, from the parameter of its
    // first point in [0, 2pi) on, whichever way it runs.
    double m_From = 0.0;
    double m_Sweep = 0.0;
};

double TurnAngle(double angle)
{
    angle = std::fmod(angle, kTurn);
    return angle < 0.0 ? angle + kTurn : angle;
}

bool OnCarrier(const CArc& reference, const CArc& arc)
{
    const double reach = 0.5 * g_fuzz.m_ElementalFuzz;
    if (reference.m_Elliptical != arc.m_Elliptical || reference.m_Centre.distanceTo(arc.m_Centre) > reach ||
        std::fabs(reference.m_Radius - arc.m_Radius) > reach || std::fabs(reference.m_Minor - arc.m_Minor) > reach)
        return false;
    // Axes turned by d part the ellipses by up to about the major radius
    // times d.
    const double turned = std::fabs(std::sin(reference.m_Axis - arc.m_Axis));
    return !reference.m_Elliptical || reference.m_Radius * turned <= reach;
}

bool Reasonable(double value)
{
    return std::isfinite(value) && std::fabs(value) / g_fuzz.m_ElementalFuzz < 1e15;
}

// The arc as a stretch of its carrier, or false for one to leave alone.
bool ReadArc(ElementPos position, CArc& arc)
{
    const CKrvElement& element = **position;
    const double fuzz = g_fuzz.m_ElementalFuzz;
    if (!element.m_Curve || element.m_TrueCurve.IsSet())
        return false;
    const AcGeInterval interval = element.Interval();
    arc.m_Position = position;
    arc.m_Sweep = interval.length();
    if (element.m_Kind == kKindArc && element.m_Curve->type() == AcGe::kCircArc2d) {
        const auto& curve = static_cast<const AcGeCircArc2d&>(*element.m_Curve);
        arc.m_Centre = curve.center();
        arc.m_Radius = curve.radius();
        arc.m_Minor = arc.m_Radius;
        const AcGeVector2d first =
            curve.evalPoint(curve.isClockWise() ? interval.upperBound() : interval.lowerBound()) - arc.m_Centre;
        arc.m_From = TurnAngle(std::atan2(first.y, first.x));
    } else if (element.m_Kind == kKindEllipse && element.m_Curve->type() == AcGe::kEllipArc2d) {
        const auto& curve = static_cast<const AcGeEllipArc2d&>(*element.m_Curve);
        arc.m_Elliptical = true;
        arc.m_Centre = curve.center();
        arc.m_Radius = curve.majorRadius();
        arc.m_Minor = curve.minorRadius();
        // Nearly round, the major axis says little of the ellipse.
        if (!(arc.m_Radius - arc.m_Minor > fuzz))
            return false;
        const AcGeVector2d major = curve.majorAxis();
        arc.m_Axis = HalfTurn(std::atan2(major.y, major.x));
        const AcGeVector2d u(std::cos(arc.m_Axis), std::sin(arc.m_Axis));
        const AcGeVector2d v(-u.y, u.x);
        // The curve's parameter t is the carrier's atan2(sv sin t, su cos t)
        // with su, sv the sides its axes point to.
        const double su = major.dotProduct(u) < 0.0 ? -1.0 : 1.0;
        const double sv = curve.minorAxis().dotProduct(v) < 0.0 ? -1.0 : 1.0;
        const double t = su * sv > 0.0 ? interval.lowerBound() : interval.upperBound();
        arc.m_From = TurnAngle(std::atan2(sv * std::sin(t), su * std::cos(t)));
    } else {
        return false;
    }
    return arc.m_Minor > fuzz && arc.m_Sweep * arc.m_Minor > 2.0 * fuzz && arc.m_Sweep < kTurn &&
           Reasonable(arc.m_Centre.x) && Reasonable(arc.m_Centre.y) && Reasonable(arc.m_Radius);
}

// The carrier's stretch from `from` to `to`, or all of it.
std::unique_ptr<CKrvElement> CarrierPiece(const CArc& carrier, double from, double to, bool whole)
{
    if (carrier.m_Elliptical) {
        const AcGeVector2d u(std::cos(carrier.m_Axis), std::sin(carrier.m_Axis));
        const AcGeVector2d v(-u.y, u.x);
        auto curve = whole ? std::make_unique<AcGeEllipArc2d>(carrier.m_Centre, u, v, carrier.m_Radius, carrier.m_Minor)
                           : std::make_unique<AcGeEllipArc2d>(carrier.m_Centre, u, v, carrier.m_Radius,
                                                              carrier.m_Minor, from, to);
        return CKrvElement::FromCurve2d(std::move(curve), kKindEllipse);
    }
    if (whole)
        return CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(carrier.m_Centre, carrier.m_Radius),
                                        kKindCircle);
    return CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(carrier.m_Centre, carrier.m_Radius, from, to),
                                    kKindArc);
}

// The middle of the widest stretch of the circle that no arc covers, or
// false when they cover it all round.
bool WidestGap(const std::vector<CArc>& arcs, const std::vector<std::size_t>& circle, double& middle)
{
    std::vector<std::array<double, 2>> stretches;
    for (std::size_t i : circle) {
        const double to = arcs[i].m_From + arcs[i].m_Sweep;
        if (to <= kTurn) {
            stretches.push_back({arcs[i].m_From, to});
        } else {
            stretches.push_back({arcs[i].m_From, kTurn});
            stretches.push_back({0.0, std::min(to - kTurn, kTurn)});
        }
    }
    std::sort(stretches.begin(), stretches.end());
    double widest = 0.0;
    double reached = stretches.front()[1];
    for (std::size_t k = 1; k < stretches.size(); ++k) {
        if (stretches[k][0] > reached && stretches[k][0] - reached > widest) {
            widest = stretches[k][0] - reached;
            middle = 0.5 * (reached + stretches[k][0]);
        }
        reached = std::max(reached, stretches[k][1]);
    }
    // Round past 2pi to the first.
    const double round = stretches.front()[0] + kTurn - reached;
    if (round > widest) {
        widest = round;
        middle = TurnAngle(0.5 * (reached + stretches.front()[0] + kTurn));
    }
    return widest > 0.0;
}

}  // namespace

int MergeOverlappingArcs(ElementList& list)
{
    const double fuzz = g_fuzz.m_ElementalFuzz;
    std::vector<CArc> arcs;
    for (auto it = list.begin(); it != list.end(); ++it) {
        CArc arc;
        if (ReadArc(it, arc))
            arcs.push_back(arc);
    }
    if (arcs.size() < 2)
        return 0;

    // Arcs by the cells of their centre, radius and axis.
    const auto carriers = GroupByCarrier<4>(
        arcs.size(),
        [&](std::size_t i, std::array<std::int64_t, 4>& cell) {
            cell = {static_cast<std::int64_t>(std::floor(arcs[i].m_Centre.x / fuzz)),
                    static_cast<std::int64_t>(std::floor(arcs[i].m_Centre.y / fuzz)),
                    static_cast<std::int64_t>(std::floor(arcs[i].m_Radius / fuzz)),
                    static_cast<std::int64_t>(std::floor(arcs[i].m_Axis / kAxisCell))};
            return true;
        },
        [&](std::size_t first, std::size_t i) { return OnCarrier(arcs[first], arcs[i]); });

    int removed = 0;
    std::vector<CCovered> covered;
    for (const std::vector<std::size_t>& circle : carriers) {
        if (circle.size() < 2)
            continue;
        PollAbort();
        const CArc& reference = arcs[circle.front()];
        double gap = 0.0;
        if (!WidestGap(arcs, circle, gap)) {
            // Arcs all round that overlap somewhere are the whole circle or
            // ellipse.
            covered.clear();
            for (std::size_t i : circle)
                covered.push_back(CCovered{arcs[i].m_From, arcs[i].m_From + arcs[i].m_Sweep, i, arcs[i].m_Position});
            bool overlap = false;
            ForEachOverlappingRun(covered, fuzz / reference.m_Minor,
                                  [&](std::size_t, std::size_t, std::size_t) { overlap = true; });
            if (overlap)
                removed += ReplaceRun(list, covered, 0, covered.size() - 1,
                                      CarrierPiece(reference, 0.0, 0.0, true));
            continue;
        }
        // Angles from the middle of the gap, where no stretch crosses.
        covered.clear();
        for (std::size_t i : circle) {
            const double from = TurnAngle(arcs[i].m_From - gap);
            covered.push_back(CCovered{from, from + arcs[i].m_Sweep, i, arcs[i].m_Position});
        }
        // An overlap of this parameter is longer than the tolerance all round.
        ForEachOverlappingRun(covered, fuzz / reference.m_Minor,
                              [&](std::size_t first, std::size_t farthest, std::size_t last) {
                                  const double from = gap + covered[first].m_From;
                                  const double to = gap + covered[farthest].m_To;
                                  removed += ReplaceRun(list, covered, first, last,
                                                        CarrierPiece(reference, from, to, false));
                              });
    }
    return removed;
}
