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
#include "host/geometry/AcGeCircArc2d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTurn = 2.0 * kPi;

struct CArc {
    ElementPos m_Position;
    AcGePoint2d m_Centre;
    double m_Radius = 0.0;
    // The stretch it covers counter-clockwise, from the angle of its first
    // point in [0, 2pi) on, whichever way it runs.
    double m_From = 0.0;
    double m_Sweep = 0.0;
    bool m_StartFirst = true;
};

double TurnAngle(double angle)
{
    angle = std::fmod(angle, kTurn);
    return angle < 0.0 ? angle + kTurn : angle;
}

bool OnCircle(const CArc& reference, const CArc& arc)
{
    const double reach = 0.5 * g_fuzz.m_ElementalFuzz;
    return reference.m_Centre.distanceTo(arc.m_Centre) <= reach && std::fabs(reference.m_Radius - arc.m_Radius) <= reach;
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
        const CKrvElement& element = **it;
        if (element.m_Kind != kKindArc || !element.m_Curve || element.m_Curve->type() != AcGe::kCircArc2d ||
            element.m_TrueCurve.IsSet())
            continue;
        const auto& curve = static_cast<const AcGeCircArc2d&>(*element.m_Curve);
        const AcGeInterval interval = element.Interval();
        CArc arc{it, curve.center(), curve.radius()};
        arc.m_Sweep = interval.length();
        if (!(arc.m_Radius > fuzz) || !(arc.m_Sweep * arc.m_Radius > 2.0 * fuzz) || !(arc.m_Sweep < kTurn) ||
            !std::isfinite(arc.m_Centre.x) || !std::isfinite(arc.m_Centre.y) ||
            !(std::fabs(arc.m_Centre.x) / fuzz < 1e15) || !(std::fabs(arc.m_Centre.y) / fuzz < 1e15) ||
            !(arc.m_Radius / fuzz < 1e15))
            continue;
        const AcGePoint2d start = curve.evalPoint(interval.lowerBound());
        const AcGePoint2d end = curve.evalPoint(interval.upperBound());
        arc.m_StartFirst = !curve.isClockWise();
        const AcGeVector2d first = (arc.m_StartFirst ? start : end) - arc.m_Centre;
        arc.m_From = TurnAngle(std::atan2(first.y, first.x));
        arcs.push_back(arc);
    }
    if (arcs.size() < 2)
        return 0;
    std::vector<ElementPos> positions;
    positions.reserve(arcs.size());
    for (const CArc& arc : arcs)
        positions.push_back(arc.m_Position);

    // Arcs by the cells of their centre and radius.
    const auto circles = GroupByCarrier<3>(
        arcs.size(),
        [&](std::size_t i, std::array<std::int64_t, 3>& cell) {
            cell = {static_cast<std::int64_t>(std::floor(arcs[i].m_Centre.x / fuzz)),
                    static_cast<std::int64_t>(std::floor(arcs[i].m_Centre.y / fuzz)),
                    static_cast<std::int64_t>(std::floor(arcs[i].m_Radius / fuzz))};
            return true;
        },
        [&](std::size_t first, std::size_t i) { return OnCircle(arcs[first], arcs[i]); });

    int removed = 0;
    std::vector<CCovered> covered;
    for (const std::vector<std::size_t>& circle : circles) {
        if (circle.size() < 2)
            continue;
        PollAbort();
        const CArc& reference = arcs[circle.front()];
        double gap = 0.0;
        if (!WidestGap(arcs, circle, gap)) {
            // Arcs all round that overlap somewhere are the whole circle.
            covered.clear();
            for (std::size_t i : circle)
                covered.push_back(CCovered{arcs[i].m_From, arcs[i].m_From + arcs[i].m_Sweep, i, true});
            bool overlap = false;
            ForEachOverlappingRun(covered, fuzz / reference.m_Radius,
                                  [&](std::size_t, std::size_t, std::size_t) { overlap = true; });
            if (overlap)
                removed += ReplaceRun(list, positions, covered, 0, covered.size() - 1,
                                      CKrvElement::FromCurve2d(
                                          std::make_unique<AcGeCircArc2d>(reference.m_Centre, reference.m_Radius),
                                          kKindCircle));
            continue;
        }
        // Angles from the middle of the gap, where no stretch crosses.
        covered.clear();
        for (std::size_t i : circle) {
            const double from = TurnAngle(arcs[i].m_From - gap);
            covered.push_back(CCovered{from, from + arcs[i].m_Sweep, i, arcs[i].m_StartFirst});
        }
        ForEachOverlappingRun(covered, fuzz / reference.m_Radius,
                              [&](std::size_t first, std::size_t farthest, std::size_t last) {
                                  const double from = gap + covered[first].m_From;
                                  const double to = gap + covered[farthest].m_To;
                                  removed += ReplaceRun(
                                      list, positions, covered, first, last,
                                      CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(
                                                                   reference.m_Centre, reference.m_Radius, from, to),
                                                               kKindArc));
                              });
    }
    return removed;
}
