#pragma once
// The regions of one pick mode in an R-tree of their bounding boxes, and the
// lookup of the region under a point: the smallest region that holds the
// point strictly inside.  The monitor asks it on every cursor movement, so a
// lookup touches only the regions whose box lies within the tolerance of the
// point.
#include <cstddef>
#include <deque>
#include <utility>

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
    void Insert(LoopRef region);
    void Clear();

    // The holder of the smallest region that holds the point strictly
    // inside, or null.  A point on a region's boundary is not in it.
    const LoopRef* HolderAt(const AcGePoint2d& point) const;
    CKrvClosedLoop* RegionAt(const AcGePoint2d& point) const;

    // The regions' positions in their lists, one per region in the order
    // they came.  A deque, so that a holder stays where it is when more come.
    const std::deque<LoopRef>& Holders() const { return m_Holders; }
    std::size_t Size() const { return m_Holders.size(); }

private:
    using Tree = boost::geometry::index::rtree<Value, boost::geometry::index::quadratic<16, 4>>;

    static RegionBox BoxOf(const CKrvClosedLoop& region);

    std::deque<LoopRef> m_Holders;
    Tree m_Tree;
};
