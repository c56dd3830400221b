#include "picking/CRegionIndex.h"

#include <cmath>
#include <vector>

#include <boost/geometry/algorithms/within.hpp>

#include "engine/elements/FuzzValues.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

CRegionIndex::RegionBox CRegionIndex::BoxOf(const CKrvClosedLoop& region)
{
    return RegionBox(LoopPoint(region.m_BoxMin.x, region.m_BoxMin.y), LoopPoint(region.m_BoxMax.x, region.m_BoxMax.y));
}

void CRegionIndex::Build(LoopList& regions)
{
    m_Holders.clear();
    m_HolderOf.clear();
    m_Held.clear();
    std::vector<Value> values;
    values.reserve(regions.size());
    for (LoopRef region = regions.begin(); region != regions.end(); ++region) {
        if (!m_HolderOf.emplace(&*region, m_Holders.size()).second)
            continue;
        values.emplace_back(BoxOf(*region), m_Holders.size());
        m_Holders.push_back(region);
        m_Held.push_back(true);
    }
    // The range constructor packs the tree, which queries faster than one
    // grown by insertion.
    m_Tree = Tree(values.begin(), values.end());
}

void CRegionIndex::Insert(LoopRef region)
{
    if (!m_HolderOf.emplace(&*region, m_Holders.size()).second)
        return;
    m_Tree.insert(Value(BoxOf(*region), m_Holders.size()));
    m_Holders.push_back(region);
    m_Held.push_back(true);
}

bool CRegionIndex::Remove(const CKrvClosedLoop& region)
{
    const auto held = m_HolderOf.find(&region);
    if (held == m_HolderOf.end())
        return false;
    m_Tree.remove(Value(BoxOf(region), held->second));
    m_Held[held->second] = false;
    m_HolderOf.erase(held);
    return true;
}

std::vector<LoopRef> CRegionIndex::Regions() const
{
    std::vector<LoopRef> regions;
    regions.reserve(m_HolderOf.size());
    for (std::size_t holder = 0; holder < m_Holders.size(); ++holder)
        if (m_Held[holder])
            regions.push_back(m_Holders[holder]);
    return regions;
}

void CRegionIndex::Clear()
{
    m_Tree.clear();
    m_Holders.clear();
    m_HolderOf.clear();
    m_Held.clear();
}

const LoopRef* CRegionIndex::HolderAt(const AcGePoint2d& point) const
{
    // The square of the elemental tolerance rather than the bare point:
    // a point on the edge of a box stays a candidate whatever the rounding
    // of the box, and the exact test below decides.
    const double e = g_fuzz.m_ElementalFuzz;
    const RegionBox around(LoopPoint(point.x - e, point.y - e), LoopPoint(point.x + e, point.y + e));
    const LoopPoint at(point.x, point.y);
    const LoopRef* best = nullptr;
    double bestArea = 0.0;
    // Only the smallest candidate is wanted, so one pass keeps it instead of
    // ordering them all; candidates of equal area have no order either way.
    // The size counts, not the sign: the ring of a closed curve drawn
    // clockwise has a negative area and would otherwise win over every
    // region inside it.
    for (auto it = m_Tree.qbegin(bgi::intersects(around)); it != m_Tree.qend(); ++it) {
        const LoopRef& holder = m_Holders[it->second];
        if (!bg::within(at, holder->m_Polygon))
            continue;
        const double area = std::fabs(holder->SignedArea());
        if (best == nullptr || area < bestArea) {
            best = &holder;
            bestArea = area;
        }
    }
    return best;
}

CKrvClosedLoop* CRegionIndex::RegionAt(const AcGePoint2d& point) const
{
    const LoopRef* holder = HolderAt(point);
    return holder != nullptr ? &**holder : nullptr;
}
