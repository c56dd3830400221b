/*
 * Keeps a walk's steps in an array sorted by position and tells whether an element was already
 * crossed in a given direction. Insert turns down a repeated way or a taken position, so both stay
 * unique. Lookups scan the array until an insertion brings it to 33 steps; that one builds a hash
 * index, which later insertions and erasures keep in step with the array.
 */
#include "engine/loops/CTracePath.h"

#include <algorithm>

namespace {

// Up to this many steps a scan of the array finds a way as fast as an index.
constexpr std::size_t kIndexedFrom = 32;

bool PositionLess(const std::pair<CTracePath::Position, CKrvBoundaryNode>& step, CTracePath::Position position)
{
    return step.first < position;
}

}  // namespace

// Writes position only on a hit; a miss leaves the caller's value as it was.
bool CTracePath::FindWay(const CKrvBoundaryNode& entry, Position& position) const
{
    if (m_Indexed) {
        const auto found = m_ByTraversal.find({entry.m_Element, entry.m_FarEnd});
        if (found == m_ByTraversal.end())
            return false;
        position = found->second;
        return true;
    }
    for (const auto& step : m_ByPosition) {
        if (step.second.m_Element == entry.m_Element && step.second.m_FarEnd == entry.m_FarEnd) {
            position = step.first;
            return true;
        }
    }
    return false;
}

void CTracePath::IndexWays()
{
    m_ByTraversal.clear();
    m_ByTraversal.reserve(2 * m_ByPosition.size());
    for (const auto& step : m_ByPosition)
        m_ByTraversal.emplace(std::make_pair(step.second.m_Element, step.second.m_FarEnd), step.first);
    m_Indexed = true;
}

bool CTracePath::Insert(Position position, const CKrvBoundaryNode& entry, Position& present)
{
    // The way is checked before the position, so when both clash present names the step with the
    // same way.
    if (FindWay(entry, present))
        return false;
    auto at = m_ByPosition.end();
    if (!m_ByPosition.empty() && m_ByPosition.back().first >= position) {
        // The last step is at position or later, so the search cannot return end() and at may be
        // dereferenced.
        at = std::lower_bound(m_ByPosition.begin(), m_ByPosition.end(), position, PositionLess);
        if (at->first == position) {
            present = position;
            return false;
        }
    }
    m_ByPosition.emplace(at, position, entry);
    // The index holds positions, not array offsets, so a step put in the middle leaves its other
    // entries valid.
    if (m_Indexed)
        m_ByTraversal.emplace(std::make_pair(entry.m_Element, entry.m_FarEnd), position);
    else if (m_ByPosition.size() > kIndexedFrom)
        IndexWays();
    return true;
}

void CTracePath::Clear()
{
    m_ByPosition.clear();
    m_ByTraversal.clear();
    m_Indexed = false;
}

void CTracePath::EraseBefore(Position position)
{
    const auto end = LowerBound(position);
    // The index entries go first, since their keys are read from the steps about to be erased.
    if (m_Indexed) {
        for (auto it = m_ByPosition.cbegin(); it != end; ++it)
            m_ByTraversal.erase({it->second.m_Element, it->second.m_FarEnd});
    }
    m_ByPosition.erase(m_ByPosition.cbegin(), end);
}

void CTracePath::EraseFrom(Position position)
{
    const auto from = LowerBound(position);
    if (m_Indexed) {
        for (auto it = from; it != m_ByPosition.cend(); ++it)
            m_ByTraversal.erase({it->second.m_Element, it->second.m_FarEnd});
    }
    m_ByPosition.erase(from, m_ByPosition.cend());
}

void CTracePath::Swap(CTracePath& other)
{
    m_ByPosition.swap(other.m_ByPosition);
    m_ByTraversal.swap(other.m_ByTraversal);
    std::swap(m_Indexed, other.m_Indexed);
}

CTracePath::Entries::const_iterator CTracePath::LowerBound(Position position) const
{
    return std::lower_bound(m_ByPosition.begin(), m_ByPosition.end(), position, PositionLess);
}

// The pointer leads into the array, so it holds only until the path next changes.
const CKrvBoundaryNode* CTracePath::At(Position position) const
{
    if (m_ByPosition.empty())
        return nullptr;
    // Positions mostly run without gaps from the first.
    const Position offset = position - m_ByPosition.front().first;
    // With positions 5, 7, 8, asking for 7 gives offset 2, which holds 8, so the binary search
    // decides.
    if (offset >= 0 && offset < static_cast<Position>(m_ByPosition.size()) &&
        m_ByPosition[static_cast<std::size_t>(offset)].first == position)
        return &m_ByPosition[static_cast<std::size_t>(offset)].second;
    const auto it = LowerBound(position);
    return it == m_ByPosition.end() || it->first != position ? nullptr : &it->second;
}
