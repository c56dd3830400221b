/*
 * Keeps a walk in two maps that mirror each other, one by position and one by element and
 * direction, so each change here is made to both.
 */
#include "engine/loops/CTracePath.h"

bool CTracePath::Insert(Position position, const CKrvBoundaryNode& entry, Position& present)
{
    // Looked up before the position, so a walk that comes round gets the place where its cycle
    // starts.
    const auto traversal = m_ByTraversal.find(entry);
    if (traversal != m_ByTraversal.end()) {
        present = traversal->second;
        return false;
    }
    if (m_ByPosition.count(position) != 0) {
        present = position;
        return false;
    }
    m_ByPosition.emplace(position, entry);
    m_ByTraversal.emplace(entry, position);
    return true;
}

void CTracePath::Clear()
{
    m_ByPosition.clear();
    m_ByTraversal.clear();
}

void CTracePath::EraseBefore(Position position)
{
    for (auto it = m_ByPosition.begin(); it != m_ByPosition.end() && it->first < position;) {
        // The position map's entry is the key for the other map, so it must go second.
        m_ByTraversal.erase(it->second);
        it = m_ByPosition.erase(it);
    }
}

void CTracePath::EraseFrom(Position position)
{
    for (auto it = m_ByPosition.lower_bound(position); it != m_ByPosition.end();) {
        m_ByTraversal.erase(it->second);
        it = m_ByPosition.erase(it);
    }
}

void CTracePath::Swap(CTracePath& other)
{
    m_ByPosition.swap(other.m_ByPosition);
    m_ByTraversal.swap(other.m_ByTraversal);
}

const CKrvBoundaryNode* CTracePath::At(Position position) const
{
    const auto it = m_ByPosition.find(position);
    return it == m_ByPosition.end() ? nullptr : &it->second;
}
