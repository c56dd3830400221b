/*
 * Turns a group of hulls into two results for the caller: parameters at which elements are to be
 * cut, and new line elements that close narrow gaps. The hulls are first sorted into trees by box
 * size, and the order in which those trees yield them decides the order of both later steps.
 * Cutting only reads the trees, while the bridge search takes them apart until none is left, so
 * cutting has to come first. Cuts are only recorded in the split map; no element is split here.
 * The bridges are thinned out among themselves before they join the caller's list.
 */
#include "engine/loops/HullGapBridging.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include <boost/format.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "engine/elements/CPointGrid.h"
#include "engine/elements/ElementCleanup.h"
#include "engine/elements/ElementDiscretisation.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/SegmentIndex.h"
#include "engine/loops/CKrvConvexHull.h"
#include "host/geometry/AcGeContext.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

// Boxes of one size class lie within this factor of the class's smallest.
constexpr double kSizeClassFactor = 1.3;

using HullBox = bg::model::box<HullPoint>;
using HullValue = std::pair<HullBox, CKrvConvexHull*>;
using HullTree = bgi::rtree<HullValue, bgi::quadratic<16, 4>>;
using SizeClasses = std::list<HullTree>;

double BoxArea(const HullBox& box)
{
    const double w = bg::get<bg::max_corner, 0>(box) - bg::get<bg::min_corner, 0>(box);
    const double h = bg::get<bg::max_corner, 1>(box) - bg::get<bg::min_corner, 1>(box);
    // An inverted box counts as zero, since two negative sides would otherwise multiply to a
    // positive area.
    return w < 0.0 || h < 0.0 ? 0.0 : w * h;
}

bool HasGeometry(const CKrvConvexHull& hull)
{
    // An areal hull keeps its outline in the polygon and the others in the chain, so only the one
    // that fits the shape is tested. A hull without points would have no extents to index.
    return hull.m_Merged == 0 && (hull.m_Shape == kHullAreal ? !hull.m_Polygon.outer().empty() : !hull.m_Chain.empty());
}

// Sorts the caller's hull vector in place, then cuts the sorted run into classes, one tree each.
// Hulls without usable geometry stay in the vector but enter no tree, so they are neither cut
// against nor bridged.
void BuildSizeClasses(std::vector<CKrvConvexHull*>& hulls, SizeClasses& classes)
{
    std::stable_sort(hulls.begin(), hulls.end(), HullBoxAreaLess);
    std::vector<HullValue> open;
    double limit = 0.0;
    for (CKrvConvexHull* hull : hulls) {
        if (!HasGeometry(*hull))
            continue;
        const HullBox box = HullExtents(*hull);
        const double area = BoxArea(box);
        if (open.empty()) {
            // The limit hangs on the first box of the class, not on the previous one. Areas 1.0,
            // 1.2 and 1.4 give a limit of 1.3: 1.2 joins, 1.4 starts a new class with limit 1.82.
            // Zero areas give a limit of 0 and share one class.
            limit = kSizeClassFactor * area;
        } else if (area > limit) {
            classes.emplace_back(open.begin(), open.end());
            open.clear();
            limit = kSizeClassFactor * area;
        }
        open.emplace_back(box, hull);
    }
    // The loop closes a class only when a larger box arrives, so the last one is still open here.
    if (!open.empty())
        classes.emplace_back(open.begin(), open.end());
}

// Every element with a segment in a hull's box is cut where it crosses the
// hull, the hulls taken class by class in tree order.  The hulls are few
// against the segments, so each segment asks one tree of all the hulls'
// boxes; the pairs are then taken in the hulls' order, each element once
// per hull.
// The list leaves sorted as the segment index sorts it, every element's box
// replaced by the box of its segments.
void CutElementsAtHulls(const SizeClasses& classes, ElementList& elements, ElementSplitMap& splitMap)
{
    ElementList side;
    // Points and circles are set aside uncut and rejoin at the end of the list.
    MoveElementsOfKind(elements, kKindPoint, side);
    MoveElementsOfKind(elements, kKindCircle, side);
    if (!elements.empty()) {
        // Positions are taken before the sort and used after it, also as keys of the split map.
        // This holds because sorting a list relinks its nodes and leaves iterators valid.
        std::vector<ElementPos> visit;
        visit.reserve(elements.size());
        for (auto it = elements.begin(); it != elements.end(); ++it)
            visit.push_back(it);
        // Sorted on the boxes as they were, before the segments replace them.
        SortByBoxArea(elements);
        std::vector<CKrvConvexHull*> hulls;
        std::vector<std::pair<HullBox, std::size_t>> boxes;
        for (const HullTree& tree : classes) {
            for (const HullValue& value : tree) {
                // The box carries the place its hull is about to take in the vector, so the box
                // must be added before the hull.
                boxes.emplace_back(value.first, hulls.size());
                hulls.push_back(value.second);
            }
        }
        const bgi::rtree<std::pair<HullBox, std::size_t>, bgi::quadratic<16, 4>> boxTree(boxes.begin(), boxes.end());
        // (hull's place in the order, element's place in the visit)
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        std::deque<CSegmentRecord> segments;
        std::vector<std::pair<HullBox, std::size_t>> hits;
        for (std::size_t k = 0; k < visit.size(); ++k) {
            segments.clear();
            DiscretiseElement(visit[k], segments, k, 6, 10);
            for (const CSegmentRecord& record : segments) {
                // Boxes against the segment's box first: most segments are
                // near no hull, and a segment is dearer to test than a box.
                const GeoSegment segment = ToGeoSegment(record);
                GeoBox envelope;
                bg::envelope(segment, envelope);
                hits.clear();
                boxTree.query(bgi::intersects(envelope), std::back_inserter(hits));
                for (const auto& hit : hits)
                    if (bg::intersects(hit.first, segment))
                        pairs.emplace_back(hit.second, k);
            }
        }
        // Sorting brings the pairs into hull order and puts repeats side by side for unique. An
        // element with three segments in the box of hull 0 gives the same pair three times, and
        // one is kept, so its cuts are recorded once.
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        for (const auto& pair : pairs) {
            const ElementPos element = visit[pair.second];
            std::list<double> params;
            IntersectHullWithCurve(*hulls[pair.first], **element, params);
            // Testing first keeps elements without a crossing out of the map.
            if (!params.empty()) {
                std::list<double>& entry = splitMap[element];
                // Parameters from several hulls gather in one entry in hull order, not sorted
                // along the element.
                entry.splice(entry.end(), params);
            }
        }
    }
    elements.splice(elements.end(), side);
}

// Takes one hull at a time, joins it to the near hulls still in the trees, then removes it. The
// classes are empty on return.
void FindBridges(SizeClasses& classes, ElementList& bridges)
{
    const double reach = g_fuzz.m_MainFuzz + g_fuzz.m_ElementalFuzz;
    std::vector<HullValue> hits;
    std::deque<AcGePoint2d> facing;
    while (!classes.empty()) {
        HullTree& first = classes.front();
        if (first.empty()) {
            classes.pop_front();
            continue;
        }
        // A copy, because the value is still needed while it is being removed from the tree that
        // holds it.
        const HullValue current = *first.begin();
        const CKrvConvexHull& h = *current.second;
        const HullBox& box = current.first;
        const HullBox query(HullPoint(box.min_corner().x() - reach, box.min_corner().y() - reach),
                            HullPoint(box.max_corner().x() + reach, box.max_corner().y() + reach));
        hits.clear();
        // A neighbour may be of any size, so all remaining classes are asked, not just the hull's
        // own.
        for (const HullTree& tree : classes)
            tree.query(bgi::intersects(query), std::back_inserter(hits));
        for (const HullValue& hit : hits) {
            if (hit.second == current.second)
                continue;
            const CKrvConvexHull& k = *hit.second;
            // The facing points may be read only after a kKrvDone result.
            if (HullsTouch(h, k) || FacingHullPoints(h, k, facing) != kKrvDone)
                continue;
            // The widened box also lets through hulls that lie diagonally farther off, so the true
            // distance decides. A gap of exactly the reach gets no bridge.
            if (facing[0].distanceTo(facing[1]) < reach)
                bridges.push_back(CKrvElement::FromPointList({facing[0], facing[1]}));
        }
        // Removal makes each pair come up once: of hulls A, B and C, A meets B and C, then B meets
        // only C.
        const std::size_t removed = first.remove(current);
        if (removed > 1)
            WriteDebugText((boost::format("\nErased Deque: <%d>") % removed).str());
        if (first.empty())
            classes.pop_front();
    }
}

// Where two or more bridges leave one place in the same direction they
// overlap; the shortest reaches the nearer vertex and stays, the others go.
void DropDuplicateBridges(ElementList& bridges)
{
    if (bridges.size() < 2)
        return;
    struct CBridgeEnd {
        AcGeVector2d m_Direction;
        ElementList::iterator m_Bridge;
        bool m_Done = false;
    };
    std::vector<CBridgeEnd> ends;
    std::vector<CGridItem> items;
    for (auto bridge = bridges.begin(); bridge != bridges.end(); ++bridge) {
        const AcGePoint3d s = (*bridge)->EndPoint(0);
        const AcGePoint3d e = (*bridge)->EndPoint(1);
        const AcGePoint2d start(s.x, s.y);
        const AcGePoint2d end(e.x, e.y);
        // Each bridge is entered twice, with the direction pointing away from the end in question,
        // so that bridges can be compared at either end whichever way they were drawn.
        ends.push_back(CBridgeEnd{end - start, bridge});
        items.push_back(CGridItem{start, ends.size() - 1});
        ends.push_back(CBridgeEnd{start - end, bridge});
        items.push_back(CGridItem{end, ends.size() - 1});
    }
    // Losers are only noted during the walk, because the ends hold iterators into the list and
    // still read lengths through them.
    std::set<const CKrvElement*> erase;
    {
        CPointGrid grid(items, g_gridMargin);
        std::vector<CGridItem*> near;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (ends[items[i].m_Payload].m_Done)
                continue;
            grid.QueryNear(i, g_fuzz.m_ElementalFuzz, near);
            std::vector<CBridgeEnd*> found;
            for (CGridItem* item : near)
                found.push_back(&ends[item->m_Payload]);
            std::stable_sort(found.begin(), found.end(), [](const CBridgeEnd* a, const CBridgeEnd* b) {
                return DirectionAngleLess(a->m_Direction, b->m_Direction);
            });
            for (std::size_t a = 0; a < found.size(); ++a) {
                if (found[a]->m_Done)
                    continue;
                CBridgeEnd* shortest = found[a];
                std::vector<CBridgeEnd*> same{found[a]};
                for (std::size_t b = a + 1; b < found.size(); ++b) {
                    if (!found[b]->m_Done && found[b]->m_Direction.isCodirectionalTo(found[a]->m_Direction)) {
                        same.push_back(found[b]);
                        // The strict comparison lets the first of equally short bridges win: with
                        // lengths 3, 2 and 2 the second stays.
                        if ((*found[b]->m_Bridge)->m_Length < (*shortest->m_Bridge)->m_Length)
                            shortest = found[b];
                    }
                }
                for (CBridgeEnd* end : same) {
                    // The winner is marked too, so no end is judged again from a neighbouring
                    // seed. The mark covers this end only: the bridge's other end is judged
                    // separately, and losing at either one removes the bridge.
                    end->m_Done = true;
                    if (end != shortest)
                        erase.insert(end->m_Bridge->get());
                }
            }
        }
    }
    bridges.remove_if([&erase](const std::unique_ptr<CKrvElement>& bridge) { return erase.count(bridge.get()) != 0; });
}

}  // namespace

int BridgeHullGaps(std::vector<CKrvConvexHull*>& hulls, ElementList& elements, ElementList& bridges,
                   ElementSplitMap& splitMap)
{
    if (hulls.empty())
        return kKrvFailed;
    SizeClasses classes;
    BuildSizeClasses(hulls, classes);
    CutElementsAtHulls(classes, elements, splitMap);
    // A list of its own keeps bridges already in the caller's list out of the duplicate check.
    ElementList found;
    FindBridges(classes, found);
    DropDuplicateBridges(found);
    bridges.splice(bridges.end(), found);
    return kKrvDone;
}
