#pragma once
// A traced walk: the entries by which it leaves each node, by position in
// walking order, and unique by element and direction.  A walk may cross an
// element once each way: the outline of two squares joined by a line runs
// along both sides of the line, and so does the face between a square and a
// square inside it joined to it by a line.  Only a second pass in the same
// direction means the walk has come round.
// Positions are 64-bit integers: a float would stop counting exactly after
// 2^24 steps, and two entries would then share a position.
#include <cstdint>
#include <map>

#include "engine/loops/CKrvBoundaryNode.h"

class CTracePath {
public:
    using Position = std::int64_t;
    using Entries = std::map<Position, CKrvBoundaryNode>;

    // False when the position or the element in this direction is already
    // on the path;
    // present is then the position of the entry already there.
    bool Insert(Position position, const CKrvBoundaryNode& entry, Position& present);
    void Clear();
    // Drops every entry before position (the lead-in of a walk that ran
    // into a cycle away from its start).
    void EraseBefore(Position position);
    // Drops every entry at position or after it.
    void EraseFrom(Position position);
    void Swap(CTracePath& other);

    bool Empty() const { return m_ByPosition.empty(); }
    std::size_t Size() const { return m_ByPosition.size(); }
    const Entries& ByPosition() const { return m_ByPosition; }
    const CKrvBoundaryNode& First() const { return m_ByPosition.begin()->second; }
    // Whether the path crosses the entry's element in the entry's direction.
    bool Contains(const CKrvBoundaryNode& entry) const { return m_ByTraversal.count(entry) != 0; }
    // Null when no entry has this position.
    const CKrvBoundaryNode* At(Position position) const;

private:
    struct TraversalLess {
        bool operator()(const CKrvBoundaryNode& a, const CKrvBoundaryNode& b) const
        {
            if (a.m_Element != b.m_Element)
                return ElementNumberLess()(a.m_Element, b.m_Element);
            return a.m_FarEnd < b.m_FarEnd;
        }
    };

    Entries m_ByPosition;
    std::map<CKrvBoundaryNode, Position, TraversalLess> m_ByTraversal;
};
