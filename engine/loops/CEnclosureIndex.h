#pragma once
// The boxes of the closed rings found so far in a pass that asks, after
// every walk, whether a point lies inside any of them (the outlines of the
// outline pass, the contours of touching islands).  A scan of every ring for
// every question makes a drawing of n separate components cost n^2 ring
// tests; the box tree leaves only the rings whose box holds the point to
// the exact test.  Rings are added one by one as the walks find them.
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "host/geometry/AcGePoint2d.h"

// Id: how the caller finds the ring again (a loop's address, a position).
template <class Id>
class CEnclosureIndex {
public:
    void Insert(const AcGePoint2d& boxMin, const AcGePoint2d& boxMax, Id id)
    {
        m_Tree.insert(Value(Box(Point(boxMin.x, boxMin.y), Point(boxMax.x, boxMax.y)), id));
    }

    bool Empty() const { return m_Tree.empty(); }
    std::size_t Size() const { return m_Tree.size(); }

    // True when the exact test holds for one of the rings whose box holds
    // the point: the answer a test of every ring would give.  The boxes are
    // asked with a margin of a few units in the last place, so that a ring
    // whose exact test rounds to inside just beyond its box is still asked.
    template <class Test>
    bool AnyHolds(const AcGePoint2d& point, Test exact) const
    {
        m_Hits.clear();
        const double dx = Margin(point.x);
        const double dy = Margin(point.y);
        const Box around(Point(point.x - dx, point.y - dy), Point(point.x + dx, point.y + dy));
        m_Tree.query(boost::geometry::index::intersects(around), std::back_inserter(m_Hits));
        for (const Value& hit : m_Hits)
            if (exact(hit.second))
                return true;
        return false;
    }

private:
    using Point = boost::geometry::model::d2::point_xy<double>;
    using Box = boost::geometry::model::box<Point>;
    using Value = std::pair<Box, Id>;
    using Tree = boost::geometry::index::rtree<Value, boost::geometry::index::quadratic<16, 4>>;

    // Far more than the rounding of an edge crossing computed near a box
    // side, far less than any tolerance of the drawing.
    static double Margin(double coordinate)
    {
        return 64.0 * std::numeric_limits<double>::epsilon() * (1.0 + std::fabs(coordinate));
    }

    Tree m_Tree;
    // Reused between questions: a pass asks once per walk.
    mutable std::vector<Value> m_Hits;
};
