#include "engine/elements/OverlappingLines.h"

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
#include "host/geometry/AcGeLineSeg2d.h"

namespace {

// The cells lines are looked up in: a direction and a distance from the
// origin.  A line that lands in a neighbouring cell of its carrier is still
// found; one farther off is left alone, which only costs the split time.
constexpr double kAngleCell = 1e-9;

struct CLine {
    ElementPos m_Position;
    AcGePoint2d m_Start;
    AcGePoint2d m_End;
    // The direction taken half a turn round so that lines either way round
    // share it, and the signed distance of the carrier from the origin.
    double m_Angle = 0.0;
    double m_Offset = 0.0;
};

// Both ends of `line` within half the coincidence tolerance of the
// carrier of `reference`.
bool OnCarrier(const CLine& reference, const CLine& line)
{
    const AcGeVector2d along = reference.m_End - reference.m_Start;
    const double length = along.length();
    const auto distance = [&](const AcGePoint2d& p) {
        const AcGeVector2d to = p - reference.m_Start;
        return std::fabs(along.x * to.y - along.y * to.x) / length;
    };
    const double reach = 0.5 * g_fuzz.m_ElementalFuzz;
    return distance(line.m_Start) <= reach && distance(line.m_End) <= reach;
}

}  // namespace

int MergeOverlappingLines(ElementList& list)
{
    const double fuzz = g_fuzz.m_ElementalFuzz;
    std::vector<CLine> lines;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const CKrvElement& element = **it;
        if (element.m_Kind != kKindLine || !element.m_Curve || element.m_TrueCurve.IsSet())
            continue;
        const AcGePoint3d start = element.EndPoint(0);
        const AcGePoint3d end = element.EndPoint(1);
        CLine line{it, AcGePoint2d(start.x, start.y), AcGePoint2d(end.x, end.y)};
        const AcGeVector2d along = line.m_End - line.m_Start;
        const double length = along.length();
        if (!(length > 2.0 * fuzz) || !std::isfinite(length))
            continue;
        line.m_Angle = HalfTurn(std::atan2(along.y, along.x));
        line.m_Offset = -std::sin(line.m_Angle) * line.m_Start.x + std::cos(line.m_Angle) * line.m_Start.y;
        lines.push_back(line);
    }
    if (lines.size() < 2)
        return 0;

    // Lines by the cells of their direction and distance from the origin.
    const auto carriers = GroupByCarrier<2>(
        lines.size(),
        [&](std::size_t i, std::array<std::int64_t, 2>& cell) {
            // Beyond this the cells' numbers would not hold the distance.
            if (!(std::fabs(lines[i].m_Offset / fuzz) < 1e15))
                return false;
            cell = {static_cast<std::int64_t>(std::floor(lines[i].m_Angle / kAngleCell)),
                    static_cast<std::int64_t>(std::floor(lines[i].m_Offset / fuzz))};
            return true;
        },
        [&](std::size_t first, std::size_t i) { return OnCarrier(lines[first], lines[i]); });

    int removed = 0;
    std::vector<CCovered> covered;
    for (const std::vector<std::size_t>& carrier : carriers) {
        if (carrier.size() < 2)
            continue;
        PollAbort();
        const CLine& reference = lines[carrier.front()];
        AcGeVector2d along = reference.m_End - reference.m_Start;
        along.normalize();
        covered.clear();
        for (std::size_t i : carrier) {
            const double s = along.dotProduct(lines[i].m_Start - reference.m_Start);
            const double e = along.dotProduct(lines[i].m_End - reference.m_Start);
            const ElementPos at = lines[i].m_Position;
            covered.push_back(s <= e ? CCovered{s, e, i, at, true} : CCovered{e, s, i, at, false});
        }
        ForEachOverlappingRun(covered, fuzz, [&](std::size_t first, std::size_t farthest, std::size_t last) {
            const CCovered& from = covered[first];
            const CCovered& to = covered[farthest];
            const AcGePoint2d a = from.m_StartFirst ? lines[from.m_Piece].m_Start : lines[from.m_Piece].m_End;
            const AcGePoint2d b = to.m_StartFirst ? lines[to.m_Piece].m_End : lines[to.m_Piece].m_Start;
            removed += ReplaceRun(list, covered, first, last,
                                  CKrvElement::FromCurve2d(std::make_unique<AcGeLineSeg2d>(a, b), kKindLine));
        });
    }
    return removed;
}
