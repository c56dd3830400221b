#include "engine/loops/CNodeTurnOrder.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

}  // namespace

CNodeTurnOrder::CNodeTurnOrder(const std::vector<std::pair<const CKrvElement*, AcGeVector2d>>& edges)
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
    // The rule keys the arrival first of all; without it at the node the
    // first turn would be another edge.
    if (arrival == nullptr || !present(arrival))
        return nullptr;
    const double reference = std::atan2(back.y, back.x);
    std::vector<Order::const_iterator> ahead;
    Collect(reference, true, arrival, 2, present, ahead);
    std::vector<Order::const_iterator> behind;
    Collect(reference, false, arrival, 1, present, behind);
    if (ahead.empty())
        return nullptr;
    const double first = From(reference, ahead[0]);
    // Tangent to the way back on either side, the rule would put an edge
    // first or last by its curvature; next to the first, by the tie rule.
    if (!(first > kClearAngle) || !(From(reference, behind[0]) < kTwoPi - kClearAngle))
        return nullptr;
    if (ahead.size() > 1 && !(From(reference, ahead[1]) - first > kClearAngle))
        return nullptr;
    return ahead[0]->second;
}

const CKrvElement* CNodeTurnOrder::OutlineTurn(const AcGeVector2d& back, const CKrvElement* arrival,
                                               const Present& present)
{
    // As for the face turn: the rule keys the arrival first.
    if (arrival == nullptr || !present(arrival))
        return nullptr;
    const double reference = std::atan2(back.y, back.x);
    std::vector<Order::const_iterator> behind;
    Collect(reference, false, arrival, 2, present, behind);
    std::vector<Order::const_iterator> ahead;
    Collect(reference, true, arrival, 1, present, ahead);
    if (behind.empty())
        return nullptr;
    const double last = From(reference, behind[0]);
    if (!(last < kTwoPi - kClearAngle) || !(From(reference, ahead[0]) > kClearAngle))
        return nullptr;
    if (behind.size() > 1 && !(last - From(reference, behind[1]) > kClearAngle))
        return nullptr;
    return behind[0]->second;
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
    if (!(From(angle, lowest[1]) - low > kClearAngle) || !(high - secondHigh > kClearAngle) ||
        !(secondHigh - From(angle, highest[2]) > kClearAngle))
        return false;
    least = lowest[0]->second;
    secondGreatest = highest[1]->second;
    greatest = highest[0]->second;
    return true;
}
