#include "engine/elements/CCrossingHubs.h"

#include <algorithm>

#include "engine/elements/CKrvElement.h"
#include "engine/elements/FuzzValues.h"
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
    std::size_t bestFirst = 0;
    std::size_t bestCount = 0;
    for (std::size_t first = 0, last = 0; last < order.size(); ++last) {
        while (order[last].first - order[first].first > spread)
            ++first;
        if (last - first + 1 > bestCount) {
            bestCount = last - first + 1;
            bestFirst = first;
        }
    }
    if (bestCount + 1 < kLeastLines)
        return;
    m_Points.push_back(crossings[order[bestFirst].second].m_Point);
    const std::size_t hub = m_Points.size();
    m_HubOf[reference] = hub;
    for (std::size_t k = bestFirst; k < bestFirst + bestCount; ++k) {
        const std::size_t other = crossings[order[k].second].m_Other;
        if (m_HubOf[other] == 0 && m_Lines[other].m_IsLine)
            m_HubOf[other] = hub;
    }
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
