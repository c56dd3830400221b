#include "engine/elements/CCrossingHubs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/elements/CKrvElement.h"
#include "engine/elements/DensestRun.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeLineSeg2d.h"

namespace {

// How far apart the founding line's crossings may lie and still be one
// hub, and how far from the hub a member pair's crossing may lie to be
// left out, in m_ElementalFuzz: together well inside a line's parameter
// tolerance (0.45 of it), so that the split keeps one cut there either way.
constexpr double kHubSpread = 1e-3;
constexpr double kHubReach = 0.05;
// An end within this many m_MainFuzz of the other line could be a
// T-junction on it: such a pair is tried in full.
constexpr double kEndClearance = 2.0;
// A member pair the hub leaves out has its lines at an angle whose sine is
// more than this (see MembersToTry): below it the rounding of the angles
// could matter.
constexpr double kLeastSine = 1e-12;
constexpr double kPi = 3.14159265358979323846;

double Cross(const AcGeVector2d& u, const AcGeVector2d& v)
{
    return u.x * v.y - u.y * v.x;
}

}  // namespace

CCrossingHubs::CCrossingHubs(const std::vector<const CKrvElement*>& elements)
    : m_Lines(elements.size()), m_HubOf(elements.size(), 0)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const CKrvElement* element = elements[i];
        if (element == nullptr || element->m_Kind != kKindLine || !element->m_Curve)
            continue;
        const auto* segment = dynamic_cast<const AcGeLineSeg2d*>(element->m_Curve.get());
        if (segment == nullptr)
            continue;
        m_Lines[i].m_IsLine = true;
        m_Lines[i].m_Start = segment->startPoint();
        m_Lines[i].m_End = segment->endPoint();
        m_Lines[i].m_Along = m_Lines[i].m_End - m_Lines[i].m_Start;
        m_Lines[i].m_AlongSqrd = m_Lines[i].m_Along.lengthSqrd();
    }
}

void CCrossingHubs::Note(std::size_t reference, const std::vector<CLineCrossing>& crossings)
{
    if (crossings.size() + 1 < kLeastLines || !m_Lines[reference].m_IsLine || m_HubOf[reference] != 0)
        return;
    const CLine& line = m_Lines[reference];
    const AcGeVector2d along = line.m_End - line.m_Start;
    const double length = along.length();
    if (!(length > 0.0))
        return;
    // The crossings in their order along the line; the longest run that
    // spreads over no more than kHubSpread is the candidate hub.
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(crossings.size());
    for (std::size_t i = 0; i < crossings.size(); ++i)
        order.emplace_back((crossings[i].m_Point - line.m_Start).dotProduct(along) / length, i);
    std::sort(order.begin(), order.end());
    const double spread = kHubSpread * g_fuzz.m_ElementalFuzz;
    const std::pair<std::size_t, std::size_t> run = DensestRun(order, spread);
    const std::size_t bestFirst = run.first;
    const std::size_t bestCount = run.second;
    if (bestCount + 1 < kLeastLines)
        return;
    CHub hub;
    hub.m_Point = crossings[order[bestFirst].second].m_Point;
    hub.m_Members.push_back(reference);
    m_HubOf[reference] = m_Hubs.size() + 1;
    for (std::size_t k = bestFirst; k < bestFirst + bestCount; ++k) {
        const std::size_t other = crossings[order[k].second].m_Other;
        if (m_HubOf[other] == 0 && m_Lines[other].m_IsLine) {
            m_HubOf[other] = m_Hubs.size() + 1;
            hub.m_Members.push_back(other);
        }
    }
    Arrange(hub);
    m_Hubs.push_back(std::move(hub));
}

// Bounds for a pair of members a, b at an angle theta, taking each line as
// CrossOnlyAt does (its start and the vector along it) and H as the hub:
// - a line offset by d_a from H and one offset by d_b cross within
//   (d_a + d_b) / sin(theta) of H;
// - an end of b at r from H lies at least (r - d_b) sin(theta) - d_a - d_b
//   from a's line.
// So when sin(theta) exceeds both (d_a + d_b) / reach and
// (clearance + d_a + d_b) / (r - d_b) for the nearest of the four ends,
// CrossOnlyAt holds.  The offsets and the end distances kept here are
// widened by a margin that covers the rounding of both this bound and the
// test itself, everything measured against the largest coordinate met.
void CCrossingHubs::Arrange(CHub& hub)
{
    const double epsilon = std::numeric_limits<double>::epsilon();
    double scale = std::fabs(hub.m_Point.x) + std::fabs(hub.m_Point.y);
    for (std::size_t member : hub.m_Members) {
        const CLine& line = m_Lines[member];
        scale = std::max({scale, std::fabs(line.m_Start.x) + std::fabs(line.m_Start.y),
                          std::fabs(line.m_End.x) + std::fabs(line.m_End.y)});
    }
    const double margin = 32.0 * epsilon *
                          (scale + kEndClearance * g_fuzz.m_MainFuzz + kHubReach * g_fuzz.m_ElementalFuzz);
    hub.m_Margin = margin;
    std::map<int, CBand> bands;
    for (std::size_t member : hub.m_Members) {
        CLine& line = m_Lines[member];
        const double length = std::sqrt(line.m_AlongSqrd);
        line.m_Reach = 0.0;
        if (length > 0.0 && std::isfinite(length)) {
            line.m_Offset = std::fabs(Cross(line.m_Along, hub.m_Point - line.m_Start)) / length + margin;
            line.m_Direction = HalfTurn(std::atan2(line.m_Along.y, line.m_Along.x));
            line.m_Reach = std::min(line.m_Start.distanceTo(hub.m_Point), line.m_End.distanceTo(hub.m_Point)) -
                           line.m_Offset - margin;
        }
        if (!(line.m_Reach > 0.0 && std::isfinite(line.m_Reach) && std::isfinite(line.m_Offset))) {
            line.m_Reach = 0.0;
            hub.m_Near.push_back(member);
            continue;
        }
        const int exponent = std::ilogb(line.m_Reach);
        CBand& band = bands[exponent];
        band.m_Least = std::ldexp(1.0, exponent);
        band.m_MostOffset = std::max(band.m_MostOffset, line.m_Offset);
        band.m_ByDirection.emplace_back(line.m_Direction, member);
    }
    for (auto& entry : bands) {
        std::sort(entry.second.m_ByDirection.begin(), entry.second.m_ByDirection.end());
        hub.m_Bands.push_back(std::move(entry.second));
    }
}

void CCrossingHubs::MembersToTry(std::size_t reference, std::vector<std::size_t>& members) const
{
    const CHub& hub = m_Hubs[m_HubOf[reference] - 1];
    const CLine& line = m_Lines[reference];
    if (!(line.m_Reach > 0.0)) {
        members = hub.m_Members;
        return;
    }
    members = hub.m_Near;
    for (const CBand& band : hub.m_Bands)
        AddBand(band, line, hub.m_Margin, members);
}

void CCrossingHubs::AddBand(const CBand& band, const CLine& line, double margin,
                            std::vector<std::size_t>& members) const
{
    const auto all = [&] {
        for (const auto& entry : band.m_ByDirection)
            members.push_back(entry.second);
    };
    const double offsets = line.m_Offset + band.m_MostOffset;
    const double reach = kHubReach * g_fuzz.m_ElementalFuzz - margin;
    const double nearest = std::min(line.m_Reach, band.m_Least);
    if (!(reach > 0.0)) {
        all();
        return;
    }
    const double sine = 1.01 * std::max({offsets / reach, (kEndClearance * g_fuzz.m_MainFuzz + offsets) / nearest,
                                         kLeastSine});
    if (!(sine < 0.5)) {
        all();
        return;
    }
    // asin(sine) < 1.05 sine below a half: twice the sine holds the angle and
    // the rounding of both directions.
    const double spread = 2.0 * sine;
    const auto take = [&](double from, double to) {
        auto it = std::lower_bound(band.m_ByDirection.begin(), band.m_ByDirection.end(),
                                   std::make_pair(from, std::size_t(0)));
        for (; it != band.m_ByDirection.end() && it->first <= to; ++it)
            members.push_back(it->second);
    };
    const double from = line.m_Direction - spread;
    const double to = line.m_Direction + spread;
    // Directions are taken modulo pi: a window past either end goes on at
    // the other.
    take(std::max(from, 0.0), std::min(to, kPi));
    if (from < 0.0)
        take(from + kPi, kPi);
    if (to > kPi)
        take(0.0, to - kPi);
}

bool CCrossingHubs::CrossOnlyAt(const AcGePoint2d& hub, std::size_t a, std::size_t b) const
{
    // Met for every pair of a hub's lines: squares, not lengths.
    const CLine& p = m_Lines[a];
    const CLine& q = m_Lines[b];
    const double denominator = Cross(p.m_Along, q.m_Along);
    if (!(denominator != 0.0))
        return false;
    const AcGePoint2d crossing = p.m_Start + p.m_Along * (Cross(q.m_Start - p.m_Start, q.m_Along) / denominator);
    const double reach = kHubReach * g_fuzz.m_ElementalFuzz;
    if (!((crossing - hub).lengthSqrd() <= reach * reach))
        return false;
    const double clearance = kEndClearance * g_fuzz.m_MainFuzz;
    const double clearanceSqrd = clearance * clearance;
    const auto clear = [clearanceSqrd](const CLine& line, const AcGePoint2d& end) {
        const double cross = Cross(line.m_Along, end - line.m_Start);
        return cross * cross > clearanceSqrd * line.m_AlongSqrd;
    };
    return clear(q, p.m_Start) && clear(q, p.m_End) && clear(p, q.m_Start) && clear(p, q.m_End);
}
