#include "engine/loops/LoopListPasses.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include <boost/iterator/function_output_iterator.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/ListSort.h"
#include "engine/loops/CBoundaryNodeGraph.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using LoopBox = bg::model::box<LoopPoint>;
using LabelValue = std::pair<LoopPoint, std::size_t>;
using LabelTree = bgi::rtree<LabelValue, bgi::rstar<16, 4, 4, 32>>;
using BoxValue = std::pair<LoopBox, std::size_t>;
using BoxTree = bgi::rtree<BoxValue, bgi::quadratic<16, 4>>;
LoopBox BoxOf(const CKrvClosedLoop& loop)
{
    return LoopBox(LoopPoint(loop.m_BoxMin.x, loop.m_BoxMin.y), LoopPoint(loop.m_BoxMax.x, loop.m_BoxMax.y));
}

bool FiniteBox(const CKrvClosedLoop& loop)
{
    return std::isfinite(loop.m_BoxMin.x) && std::isfinite(loop.m_BoxMin.y) && std::isfinite(loop.m_BoxMax.x) &&
           std::isfinite(loop.m_BoxMax.y);
}

bool StrictlyInside(const AcGePoint2d& point, const CKrvClosedLoop& loop)
{
    if (loop.m_Polygon.outer().size() < 4)
        return false;
    if (point.x <= loop.m_BoxMin.x || point.x >= loop.m_BoxMax.x || point.y <= loop.m_BoxMin.y ||
        point.y >= loop.m_BoxMax.y)
        return false;
    return bg::within(LoopPoint(point.x, point.y), loop.m_Polygon);
}

// Boundaries that meet, or one loop inside the other.
bool LoopsIntersect(const CKrvClosedLoop& a, const CKrvClosedLoop& b)
{
    if (&a == &b)
        return true;
    if (a.m_Polygon.outer().size() < 4 || b.m_Polygon.outer().size() < 4)
        return false;
    return bg::intersects(a.m_Polygon, b.m_Polygon);
}

}  // namespace

int RemoveSmallLoops(LoopList& loops, double threshold)
{
    for (auto it = loops.begin(); it != loops.end();) {
        // A loop that cannot be measured has -1 and goes as well.
        if (it->GetArea() < threshold) {
            it = loops.erase(it);
            continue;
        }
        // Measured again once its islands are known.
        it->ResetCaches();
        ++it;
    }
    return kKrvDone;
}

int FindIslands(LoopList& loops)
{
    if (loops.empty())
        return kKrvFailed;
    // Smallest first; stable, so equal areas keep their order.
    const auto keyed = StableSortByKey(loops, [](const CKrvClosedLoop& loop) { return loop.m_SignedArea; });
    const std::size_t count = keyed.size();
    // An island list follows the order in which a query of the label
    // points meets them; the net area subtracts the holes in that order.
    std::vector<LabelValue> labels;
    labels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const AcGePoint2d& label = keyed[i].second->m_LabelPoint;
        labels.emplace_back(LoopPoint(label.x, label.y), i);
    }
    const LabelTree labelTree(labels.begin(), labels.end());
    std::vector<std::size_t> labelOrder(count, 0);
    std::size_t met = 0;
    labelTree.query(bgi::satisfies([](const LabelValue&) { return true; }),
                    boost::make_function_output_iterator([&](const LabelValue& v) { labelOrder[v.second] = met++; }));
    // The boxes of the loops whose ring can hold a point, by their place
    // in the area order.  (A tree over box and place together groups the
    // boxes by place as much as by position, so that a question about one
    // point meets most of its nodes.)
    std::vector<BoxValue> boxes;
    boxes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CKrvClosedLoop& loop = *keyed[i].second;
        if (loop.m_Polygon.outer().size() >= 4 && FiniteBox(loop))
            boxes.emplace_back(BoxOf(loop), i);
    }
    const BoxTree boxTree(boxes.begin(), boxes.end());
    // A loop's nearest enclosing loop: of the larger loops whose box holds
    // its label point, the smallest whose ring holds it.  The rings nest,
    // so the larger ones that hold it hold that one too, and the loop is
    // an island of each of them through it.  The boxes that hold the label
    // point are tried smallest loop first, and the ring tests stop at the
    // first that holds: n nested rings cost n ring tests, not n^2.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> enclosing(count, kNone);
    std::vector<std::size_t> above;
    std::size_t larger = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double area = keyed[i].first;
        while (larger < count && !(keyed[larger].first > area))
            ++larger;
        if (larger == count)
            break;
        const AcGePoint2d& label = keyed[i].second->m_LabelPoint;
        const LoopPoint at(label.x, label.y);
        above.clear();
        boxTree.query(bgi::intersects(LoopBox(at, at)), boost::make_function_output_iterator([&](const BoxValue& v) {
                          if (v.second >= larger)
                              above.push_back(v.second);
                      }));
        std::sort(above.begin(), above.end());
        for (const std::size_t candidate : above) {
            if (StrictlyInside(label, *keyed[candidate].second)) {
                enclosing[i] = candidate;
                break;
            }
        }
        PollAbort();
    }
    // Each island joins the list of its nearest enclosing loop in label
    // order; the count at every depth gathers from the smallest up (an
    // enclosing loop is always larger, so it comes later).
    std::vector<std::pair<std::size_t, std::size_t>> joins;
    std::vector<std::size_t> held(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (enclosing[i] == kNone)
            continue;
        joins.emplace_back(enclosing[i], i);
        held[enclosing[i]] += 1 + held[i];
    }
    std::sort(joins.begin(), joins.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : labelOrder[a.second] < labelOrder[b.second];
    });
    for (const auto& join : joins) {
        const LoopRef& b = keyed[join.second].second;
        keyed[join.first].second->m_Islands.push_back(b);
        b->m_IslandFlag = 1;
    }
    for (std::size_t i = 0; i < count; ++i)
        keyed[i].second->m_IslandCount += held[i];
    return kKrvDone;
}

int ResetIslands(LoopList& loops)
{
    for (CKrvClosedLoop& loop : loops) {
        loop.m_Islands.clear();
        loop.m_IslandCount = 0;
        loop.m_HolesBuilt = false;
        loop.ResetCaches();
    }
    return kKrvDone;
}

int RemoveIslandLoops(LoopList& loops)
{
    loops.remove_if([](const CKrvClosedLoop& loop) { return loop.IsIsland(); });
    return kKrvDone;
}

int SelectOuterLoops(LoopList& loops, std::deque<LoopRef>& outer)
{
    if (loops.empty())
        return kKrvFailed;
    loops.sort([](const CKrvClosedLoop& a, const CKrvClosedLoop& b) { return a.m_SignedArea > b.m_SignedArea; });
    std::vector<LoopRef> table;
    std::vector<BoxValue> boxes;
    for (auto it = loops.begin(); it != loops.end(); ++it) {
        it->m_Mark = 0;
        boxes.emplace_back(BoxOf(*it), table.size());
        table.push_back(it);
    }
    BoxTree tree(boxes.begin(), boxes.end());
    std::vector<BoxValue> hits;
    for (const LoopRef& d : table) {
        if (tree.empty())
            break;
        if (d->m_Mark != 0)
            continue;
        outer.push_back(d);
        hits.clear();
        tree.query(bgi::intersects(BoxOf(*d)), std::back_inserter(hits));
        for (const BoxValue& hit : hits) {
            const LoopRef& w = table[hit.second];
            if (!LoopsIntersect(*w, *d))
                continue;
            w->m_Mark = 1;
            tree.remove(hit);
        }
    }
    for (CKrvClosedLoop& loop : loops)
        loop.m_Mark = 0;
    return kKrvDone;
}

int DropEnclosedComponents(CBoundaryNodeGraph& graph, const LoopList& loops)
{
    LoopEnclosures index;
    for (const CKrvClosedLoop& loop : loops)
        AddToEnclosures(loop, index);
    return DropEnclosedComponents(graph, index);
}

int DropEnclosedComponents(CBoundaryNodeGraph& graph, const LoopEnclosures& loops)
{
    while (!graph.IsEmpty()) {
        const AcGePoint2d first = graph.FirstHomePoint();
        const bool inside =
            loops.AnyHolds(first, [&first](const CKrvClosedLoop* loop) { return StrictlyInside(first, *loop); });
        if (!inside || !graph.RemoveFirstComponent())
            break;
    }
    return kKrvDone;
}

void AddToEnclosures(const CKrvClosedLoop& loop, LoopEnclosures& index)
{
    // A ring too short to hold anything is never asked.
    if (loop.m_Polygon.outer().size() >= 4)
        index.Insert(loop.m_BoxMin, loop.m_BoxMax, &loop);
}

void DropComponentsInside(CBoundaryNodeGraph& graph, const std::vector<PointMap>& contours,
                          const ContourEnclosures& index)
{
    while (!graph.IsEmpty()) {
        const AcGePoint2d first = graph.FirstHomePoint();
        const bool inside =
            index.AnyHolds(first, [&](std::size_t position) { return PointInPointMap(contours[position], first); });
        if (!inside || !graph.RemoveFirstComponent())
            break;
    }
}

void AddContour(PointMap contour, std::vector<PointMap>& contours, ContourEnclosures& index)
{
    // An empty contour holds no point and needs no box.
    if (!contour.empty()) {
        AcGePoint2d low(contour.begin()->second.x, contour.begin()->second.y);
        AcGePoint2d high = low;
        for (const auto& entry : contour) {
            low.x = std::min(low.x, entry.second.x);
            low.y = std::min(low.y, entry.second.y);
            high.x = std::max(high.x, entry.second.x);
            high.y = std::max(high.y, entry.second.y);
        }
        index.Insert(low, high, contours.size());
    }
    contours.push_back(std::move(contour));
}

bool PointInPointMap(const PointMap& points, const AcGePoint2d& point)
{
    bool inside = false;
    if (points.empty())
        return inside;
    auto previous = std::prev(points.end());
    for (auto current = points.begin(); current != points.end(); previous = current++) {
        const AcGePoint3d& p = previous->second;
        const AcGePoint3d& q = current->second;
        if ((p.y > point.y) != (q.y > point.y)) {
            const double x = p.x + (point.y - p.y) * (q.x - p.x) / (q.y - p.y);
            if (point.x < x)
                inside = !inside;
        }
    }
    return inside;
}
