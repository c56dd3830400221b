#include "engine/loops/CNodeTurnOrder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

}  // namespace

CNodeTurnOrder::CNodeTurnOrder(const std::vector<std::pair<const CKrvElement*, AcGeVector2d>>& edges,
                               double clearAngle)
    : m_Clear(std::max(clearAngle, kClearAngle))
{
    for (const auto& edge : edges)
        m_ByAngle.emplace(std::atan2(edge.second.y, edge.second.x), edge.first);
}

double CNodeTurnOrder::From(double reference, Order::const_iterator it)
{
    double angle = it->first - reference;
    if (angle < 0.0)
        angle += kTwoPi;
    return angle;
}

void CNodeTurnOrder::Collect(double reference, bool counterClockwise, const CKrvElement* skip, std::size_t count,
                             const Present& present, std::vector<Order::const_iterator>& found)
{
    found.clear();
    // Counter-clockwise from the first edge at or past the reference angle;
    // clockwise from the last edge before it.  Each edge present is met once.
    auto it = m_ByAngle.lower_bound(reference);
    std::size_t met = 0;
    while (found.size() < count && met < m_ByAngle.size()) {
        if (counterClockwise) {
            if (it == m_ByAngle.end())
                it = m_ByAngle.begin();
        } else {
            if (it == m_ByAngle.begin())
                it = m_ByAngle.end();
            --it;
        }
        if (!present(it->second)) {
            it = m_ByAngle.erase(it);
            continue;
        }
        ++met;
        if (it->second != skip)
            found.push_back(it);
        if (counterClockwise)
            ++it;
    }
}

const CKrvElement* CNodeTurnOrder::FaceTurn(const AcGeVector2d& back, const CKrvElement* arrival,
                                            const Present& present)
{
    return NextTurn(back, arrival, present, true);
}

const CKrvElement* CNodeTurnOrder::OutlineTurn(const AcGeVector2d& back, const CKrvElement* arrival,
                                               const Present& present)
{
    return NextTurn(back, arrival, present, false);
}

const CKrvElement* CNodeTurnOrder::NextTurn(const AcGeVector2d& back, const CKrvElement* arrival,
                                            const Present& present, bool counterClockwise)
{
    // The rule keys the arrival first of all; without it at the node the
    // first turn would be another edge.
    if (arrival == nullptr || !present(arrival))
        return nullptr;
    const double reference = std::atan2(back.y, back.x);
    std::vector<Order::const_iterator> next;
    Collect(reference, counterClockwise, arrival, 2, present, next);
    std::vector<Order::const_iterator> other;
    Collect(reference, !counterClockwise, arrival, 1, present, other);
    if (next.empty())
        return nullptr;
    // Counter-clockwise angles from the way back.  Tangent to the way back
    // on either side, the rule would put an edge first or last by its
    // curvature; next to the chosen one, by the tie rule.
    const double chosen = From(reference, next[0]);
    const double beyond = From(reference, other[0]);
    const bool clearOfBack = counterClockwise ? chosen > m_Clear && beyond < kTwoPi - m_Clear
                                              : chosen < kTwoPi - m_Clear && beyond > m_Clear;
    if (!clearOfBack)
        return nullptr;
    if (next.size() > 1) {
        const double after = From(reference, next[1]);
        if (!((counterClockwise ? after - chosen : chosen - after) > m_Clear))
            return nullptr;
    }
    return next[0]->second;
}

bool CNodeTurnOrder::StartTurns(const AcGeVector2d& reference, const Present& present, const CKrvElement*& least,
                                const CKrvElement*& secondGreatest, const CKrvElement*& greatest)
{
    const double angle = std::atan2(reference.y, reference.x);
    std::vector<Order::const_iterator> lowest;
    Collect(angle, true, nullptr, 2, present, lowest);
    std::vector<Order::const_iterator> highest;
    Collect(angle, false, nullptr, 3, present, highest);
    // The first and the last two, each clear of its neighbour in the order.
    if (highest.size() < 3 || lowest.size() < 2)
        return false;
    const double low = From(angle, lowest[0]);
    const double high = From(angle, highest[0]);
    const double secondHigh = From(angle, highest[1]);
    if (!(From(angle, lowest[1]) - low > m_Clear) || !(high - secondHigh > m_Clear) ||
        !(secondHigh - From(angle, highest[2]) > m_Clear))
        return false;
    least = lowest[0]->second;
    secondGreatest = highest[1]->second;
    greatest = highest[0]->second;
    return true;
}
