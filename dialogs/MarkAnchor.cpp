#include "dialogs/MarkAnchor.h"

#include <algorithm>
#include <vector>

#include <boost/geometry.hpp>

#include "engine/loops/CKrvClosedLoop.h"

namespace {

using Ring = LoopPolygon::ring_type;

// Heights across the bounding box at which a point of the face is looked
// for, the middle first.
constexpr double kScanHeights[] = {0.5, 0.37, 0.63, 0.25, 0.75, 0.13, 0.87, 0.05, 0.95};

std::vector<const Ring*> FaceRings(const CKrvClosedLoop& region)
{
    std::vector<const Ring*> rings{&region.m_Polygon.outer()};
    for (const CKrvClosedLoop* island : region.OutermostIslands())
        rings.push_back(&island->m_Polygon.outer());
    return rings;
}

bool InNetArea(const std::vector<const Ring*>& rings, const LoopPoint& point)
{
    if (!boost::geometry::within(point, *rings.front()))
        return false;
    for (std::size_t i = 1; i < rings.size(); ++i)
        if (!boost::geometry::disjoint(point, *rings[i]))
            return false;
    return true;
}

// The middle of the widest stretch of the face along a horizontal line:
// the crossings of the outer ring and of the islands' rings, sorted, pair
// up into the stretches that lie in the face.
bool ScanForInsidePoint(const CKrvClosedLoop& region, const std::vector<const Ring*>& rings, LoopPoint& found)
{
    for (double fraction : kScanHeights) {
        const double y = region.m_BoxMin.y + fraction * (region.m_BoxMax.y - region.m_BoxMin.y);
        std::vector<double> xs;
        for (const Ring* ring : rings)
            for (std::size_t i = 0; i + 1 < ring->size(); ++i) {
                const LoopPoint& a = (*ring)[i];
                const LoopPoint& b = (*ring)[i + 1];
                if ((a.y() <= y) != (b.y() <= y))
                    xs.push_back(a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
            }
        std::sort(xs.begin(), xs.end());
        std::size_t best = xs.size();
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            if (best == xs.size() || xs[i + 1] - xs[i] > xs[best + 1] - xs[best])
                best = i;
        if (best == xs.size())
            continue;
        const LoopPoint mid((xs[best] + xs[best + 1]) * 0.5, y);
        if (InNetArea(rings, mid)) {
            found = mid;
            return true;
        }
    }
    return false;
}

}

AcGePoint3d MarkAnchor(const CKrvClosedLoop& region)
{
    const std::vector<const Ring*> rings = FaceRings(region);
    const Ring& outer = *rings.front();
    if (outer.size() >= 4) {
        try {
            LoopPoint centroid;
            boost::geometry::centroid(outer, centroid);
            if (InNetArea(rings, centroid))
                return AcGePoint3d(centroid.x(), centroid.y(), 0.0);
        } catch (const boost::geometry::centroid_exception&) {
            // A ring without area has no centroid: a point inside follows.
        }
    }
    // The label point lies inside the outer ring, but it may lie in an
    // island: then a point of the face itself.
    const LoopPoint label(region.m_LabelPoint.x, region.m_LabelPoint.y);
    LoopPoint inside = label;
    if (!InNetArea(rings, label) && !ScanForInsidePoint(region, rings, inside))
        inside = label;
    return AcGePoint3d(inside.x(), inside.y(), 0.0);
}
