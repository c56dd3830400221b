#pragma once
// A traced walk: the entries by which it leaves each node, by position in
// walking order, and unique by element and direction.  A walk may cross an
// element once each way: the outline of two squares joined by a line runs
// along both sides of the line, and so does the face between a square and a
// square inside it joined to it by a line.  Only a second pass in the same
// direction means the walk has come round.
// Positions are 64-bit integers: a float would stop counting exactly after
// 2^24 steps, and two entries would then share a position.
//
// The steps lie in one array in position order: walks append, and most
// faces close after a handful of steps, which a short array answers
// without a tree node per step.  A walk that grows long gets an index by
// element and direction beside it, so that its steps stay cheap.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/loops/CKrvBoundaryNode.h"

class CTracePath {
public:
    using Position = std::int64_t;
    // Steps by ascending position.
    using Entries = std::vector<std::pair<Position, CKrvBoundaryNode>>;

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
    bool Contains(const CKrvBoundaryNode& entry) const
    {
        Position ignored = 0;
        return FindWay(entry, ignored);
    }
    // Null when no entry has this position.
    const CKrvBoundaryNode* At(Position position) const;
    // The first step at the position or after it.
    Entries::const_iterator LowerBound(Position position) const;

private:
    // An element crossed in one direction.
    struct CWayHash {
        std::size_t operator()(const std::pair<const CKrvElement*, std::int16_t>& way) const
        {
            return std::hash<const CKrvElement*>()(way.first) ^ static_cast<std::size_t>(way.second & 1);
        }
    };
    using WayIndex = std::unordered_map<std::pair<const CKrvElement*, std::int16_t>, Position, CWayHash>;

    // Where the path crosses the entry's element in its direction.
    bool FindWay(const CKrvBoundaryNode& entry, Position& position) const;
    void IndexWays();

    Entries m_ByPosition;
    // Filled once the path grows past a few steps, and kept from then on.
    bool m_Indexed = false;
    WayIndex m_ByTraversal;
};
