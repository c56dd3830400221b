#pragma once
// The regions of one pick mode in an R-tree of their bounding boxes, and the
// lookup of the region under a point: the smallest region that holds the
// point strictly inside.  The monitor asks it on every cursor movement, so a
// lookup touches only the regions whose box lies within the tolerance of the
// point.
#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "engine/loops/CKrvClosedLoop.h"
#include "host/geometry/AcGePoint2d.h"

class CRegionIndex {
public:
    using RegionBox = boost::geometry::model::box<LoopPoint>;
    // A region's box and the index of its holder.
    using Value = std::pair<RegionBox, std::size_t>;

    // One holder and one box per region, in list order; the tree is packed
    // from them at once.  Replaces whatever the index held.
    void Build(LoopList& regions);
    // A region made while the mode runs (a merge); its holder goes to the end.
    // A region the index holds already stays as it is.
    void Insert(LoopRef region);
    // A region that can no longer be picked (merged into another).  Its
    // holder stays in place, so that a holder given out before still leads
    // to the region; false when the index does not hold the region.
    bool Remove(const CKrvClosedLoop& region);
    void Clear();

    // The holder of the smallest region that holds the point strictly
    // inside, or null.  A point on a region's boundary is not in it.
    const LoopRef* HolderAt(const AcGePoint2d& point) const;
    CKrvClosedLoop* RegionAt(const AcGePoint2d& point) const;

    // The regions' positions in their lists, one per region in the order
    // they came, removed ones included.  A deque, so that a holder stays
    // where it is when more come.
    const std::deque<LoopRef>& Holders() const { return m_Holders; }
    // The regions the index holds, in the order they came.
    std::vector<LoopRef> Regions() const;
    bool Holds(const CKrvClosedLoop& region) const { return m_HolderOf.count(&region) != 0; }
    // The number of regions the index holds.
    std::size_t Size() const { return m_HolderOf.size(); }

private:
    using Tree = boost::geometry::index::rtree<Value, boost::geometry::index::quadratic<16, 4>>;

    static RegionBox BoxOf(const CKrvClosedLoop& region);

    std::deque<LoopRef> m_Holders;
    // The holder of each region the index holds, so that a removal finds
    // its tree value without a scan.
    std::unordered_map<const CKrvClosedLoop*, std::size_t> m_HolderOf;
    // Per holder, whether its region is still held: a removed region may be
    // gone from its list, and its holder must then not be followed.
    std::vector<bool> m_Held;
    Tree m_Tree;
};
