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
    // The ring repeats its first point at the end, so a triangle has 4 points and anything shorter
    // encloses no area.
    if (loop.m_Polygon.outer().size() < 4)
        return false;
    // A point on the box's edge cannot be in the polygon's interior, so equality rejects too.
    if (point.x <= loop.m_BoxMin.x || point.x >= loop.m_BoxMax.x || point.y <= loop.m_BoxMin.y ||
        point.y >= loop.m_BoxMax.y)
        return false;
    return bg::within(LoopPoint(point.x, point.y), loop.m_Polygon);
}

// Boundaries that meet, or one loop inside the other.
bool LoopsIntersect(const CKrvClosedLoop& a, const CKrvClosedLoop& b)
{
    // A loop meets itself even when its ring is too short, so SelectOuterLoops always takes the
    // chosen loop out of its tree.
    if (&a == &b)
        return true;
    if (a.m_Polygon.outer().size() < 4 || b.m_Polygon.outer().size() < 4)
        return false;
    return bg::intersects(a.m_Polygon, b.m_Polygon);
}

constexpr std::size_t kNoLoop = static_cast<std::size_t>(-1);
using KeyedLoops = std::vector<std::pair<double, LoopRef>>;

bool FinitePoint(const LoopPoint& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The label points waiting for their enclosing loop, in a tree of boxes
// split at the median of the longer side.  A point is live from the first
// ring large enough to hold it until a ring holds it; a subtree without
// live points is never entered, so n nested rings each meet the one point
// they hold rather than all those inside them.
class CWaitingLabels {
public:
    struct Node {
        LoopBox m_Box;
        std::size_t m_Begin = 0;
        std::size_t m_End = 0;
        std::size_t m_Low = kNoLoop;
        std::size_t m_High = kNoLoop;
        std::size_t m_Parent = kNoLoop;
        std::size_t m_Live = 0;
    };

    // ids are the loops whose points (by loop) go in; each must be finite.
    CWaitingLabels(const std::vector<LoopPoint>& points, std::vector<std::size_t> ids)
        : m_Points(points), m_Order(std::move(ids)), m_Leaf(points.size(), kNoLoop), m_Live(points.size(), false)
    {
        if (!m_Order.empty())
            Build(0, m_Order.size(), kNoLoop);
    }

    void SetLive(std::size_t id, bool live)
    {
        if (m_Live[id] == live)
            return;
        m_Live[id] = live;
        for (std::size_t n = m_Leaf[id]; n != kNoLoop; n = m_Nodes[n].m_Parent) {
            if (live)
                ++m_Nodes[n].m_Live;
            else
                --m_Nodes[n].m_Live;
        }
    }
    bool Empty() const { return m_Nodes.empty() || m_Nodes[0].m_Live == 0; }

    // Calls visit(id) for the live points of the leaves below every node
    // with live points that enter(box) admits; visit may take points out.
    template <class Enter, class Visit>
    void Walk(Enter enter, Visit visit)
    {
        if (Empty())
            return;
        m_Stack.assign(1, 0);
        while (!m_Stack.empty()) {
            const Node& node = m_Nodes[m_Stack.back()];
            m_Stack.pop_back();
            if (node.m_Live == 0 || !enter(node.m_Box))
                continue;
            if (node.m_Low == kNoLoop) {
                for (std::size_t k = node.m_Begin; k < node.m_End; ++k)
                    if (m_Live[m_Order[k]])
                        visit(m_Order[k]);
                continue;
            }
            m_Stack.push_back(node.m_High);
            m_Stack.push_back(node.m_Low);
        }
    }

private:
    static constexpr std::size_t kLeafSize = 8;

    std::size_t Build(std::size_t begin, std::size_t end, std::size_t parent)
    {
        const std::size_t index = m_Nodes.size();
        m_Nodes.emplace_back();
        LoopBox box(m_Points[m_Order[begin]], m_Points[m_Order[begin]]);
        for (std::size_t k = begin; k < end; ++k)
            bg::expand(box, m_Points[m_Order[k]]);
        m_Nodes[index].m_Box = box;
        m_Nodes[index].m_Begin = begin;
        m_Nodes[index].m_End = end;
        m_Nodes[index].m_Parent = parent;
        if (end - begin <= kLeafSize) {
            for (std::size_t k = begin; k < end; ++k)
                m_Leaf[m_Order[k]] = index;
            return index;
        }
        // The tree's shape decides only the order in which one ring meets
        // its points, never which ring a point is given, so ties may fall
        // either way.
        const bool alongX = box.max_corner().x() - box.min_corner().x() >= box.max_corner().y() - box.min_corner().y();
        const std::size_t middle = begin + (end - begin) / 2;
        std::nth_element(m_Order.begin() + static_cast<std::ptrdiff_t>(begin),
                         m_Order.begin() + static_cast<std::ptrdiff_t>(middle),
                         m_Order.begin() + static_cast<std::ptrdiff_t>(end), [&](std::size_t a, std::size_t b) {
                             return alongX ? m_Points[a].x() < m_Points[b].x() : m_Points[a].y() < m_Points[b].y();
                         });
        const std::size_t low = Build(begin, middle, index);
        const std::size_t high = Build(middle, end, index);
        m_Nodes[index].m_Low = low;
        m_Nodes[index].m_High = high;
        return index;
    }

    const std::vector<LoopPoint>& m_Points;
    std::vector<std::size_t> m_Order;
    std::vector<std::size_t> m_Leaf;
    std::vector<bool> m_Live;
    std::vector<Node> m_Nodes;
    std::vector<std::size_t> m_Stack;
};

// Whether a box of label points may hold a point that StrictlyInside finds
// inside the ring.  It may not when no edge of the ring comes within the
// margin of the box and the ring winds around the box's centre zero times:
// the winding number is the same over a box no edge meets, and Boost's
// test, which counts the edges that cross the vertical through the point,
// counts them as the exact winding does at points this far from every
// edge (its rounding and its equality tolerances move an edge by far less
// than the margin).  A ring that is not closed, or has a point that is not
// finite, has no winding number to argue with and is always entered.
class CRingReach {
public:
    CRingReach(const CKrvClosedLoop& loop, double margin)
        : m_Ring(loop.m_Polygon.outer()),
          m_Box(BoxOf(loop)),
          m_Margin(margin),
          m_Closed(m_Ring.size() >= 4 && m_Ring.front().x() == m_Ring.back().x() &&
                   m_Ring.front().y() == m_Ring.back().y() &&
                   std::all_of(m_Ring.begin(), m_Ring.end(), FinitePoint))
    {
    }

    bool MayHold(const LoopBox& box) const
    {
        if (!bg::intersects(box, m_Box))
            return false;
        if (!m_Closed)
            return true;
        const LoopPoint low(box.min_corner().x() - m_Margin, box.min_corner().y() - m_Margin);
        const LoopPoint high(box.max_corner().x() + m_Margin, box.max_corner().y() + m_Margin);
        // A ring whose box lies in the widened box has edges in it.
        if (m_Box.min_corner().x() >= low.x() && m_Box.max_corner().x() <= high.x() &&
            m_Box.min_corner().y() >= low.y() && m_Box.max_corner().y() <= high.y())
            return true;
        const LoopPoint centre((box.min_corner().x() + box.max_corner().x()) * 0.5,
                               (box.min_corner().y() + box.max_corner().y()) * 0.5);
        int winding = 0;
        for (std::size_t k = 1; k < m_Ring.size(); ++k) {
            const LoopPoint& a = m_Ring[k - 1];
            const LoopPoint& b = m_Ring[k];
            if (EdgeNear(a, b, low, high))
                return true;
            // The crossings of the horizontal from the centre to the right,
            // upward ones counted up and downward ones down.
            const bool aBelow = a.y() <= centre.y();
            const bool bBelow = b.y() <= centre.y();
            if (aBelow == bBelow)
                continue;
            int side = 0;
            if (!SureSide(a, b, centre, side))
                return true;
            if (aBelow && side > 0)
                ++winding;
            else if (!aBelow && side < 0)
                --winding;
        }
        return winding != 0;
    }

private:
    // The side of c from the line a-b, when the rounding of the products
    // cannot have turned it.
    static bool SureSide(const LoopPoint& a, const LoopPoint& b, const LoopPoint& c, int& side)
    {
        const double left = (b.x() - a.x()) * (c.y() - a.y());
        const double right = (b.y() - a.y()) * (c.x() - a.x());
        const double det = left - right;
        if (!(std::fabs(det) > 1e-12 * (std::fabs(left) + std::fabs(right))))
            return false;
        side = det > 0 ? 1 : -1;
        return true;
    }

    // Whether the edge may meet the box from low to high; nothing not
    // finite is ruled out.
    static bool EdgeNear(const LoopPoint& a, const LoopPoint& b, const LoopPoint& low, const LoopPoint& high)
    {
        if (std::max(a.x(), b.x()) < low.x() || std::min(a.x(), b.x()) > high.x() ||
            std::max(a.y(), b.y()) < low.y() || std::min(a.y(), b.y()) > high.y())
            return false;
        int above = 0;
        int below = 0;
        for (const LoopPoint& corner : {low, LoopPoint(high.x(), low.y()), high, LoopPoint(low.x(), high.y())}) {
            const double det = (b.x() - a.x()) * (corner.y() - a.y()) - (b.y() - a.y()) * (corner.x() - a.x());
            above += det > 0 ? 1 : 0;
            below += det < 0 ? 1 : 0;
        }
        return above != 4 && below != 4;
    }

    const std::vector<LoopPoint>& m_Ring;
    LoopBox m_Box;
    double m_Margin;
    bool m_Closed;
};

// For each loop by its place in the area order, the place of its nearest
// enclosing loop (kNoLoop for none): of the larger loops with a usable ring
// whose box holds its label point, the first in area order whose ring
// strictly holds it.  A point that few boxes hold asks them, smallest loop
// first.  Where many larger boxes hold a point and their rings do not
// (sectors of lines through one point, crescents between circles through
// one point) that would cost their number for every point; such points
// wait instead, and each ring, smallest first, asks the waiting points
// where its ring reaches, and a point leaves once a ring holds it.
std::vector<std::size_t> NearestEnclosingLoops(const KeyedLoops& keyed)
{
    const std::size_t count = keyed.size();
    std::vector<std::size_t> enclosing(count, kNoLoop);
    // The first larger loop of each, by place; from the first loop that no
    // loop is larger than on, none has one.
    std::vector<std::size_t> firstLarger(count, count);
    std::size_t asking = 0;
    for (std::size_t larger = 0; asking < count; ++asking) {
        const double area = keyed[asking].first;
        while (larger < count && !(keyed[larger].first > area))
            ++larger;
        if (larger == count)
            break;
        firstLarger[asking] = larger;
    }
    std::vector<bool> usable(count, false);
    std::vector<BoxValue> boxes;
    for (std::size_t i = 0; i < count; ++i) {
        const CKrvClosedLoop& loop = *keyed[i].second;
        usable[i] = loop.m_Polygon.outer().size() >= 4 && FiniteBox(loop);
        if (usable[i])
            boxes.emplace_back(BoxOf(loop), i);
    }
    const BoxTree boxTree(boxes.begin(), boxes.end());
    // Past this many boxes holding it a point waits for the rings.
    constexpr std::size_t kAskedAlone = 32;
    std::vector<std::size_t> waiting;
    std::vector<std::size_t> above;
    for (std::size_t i = 0; i < asking; ++i) {
        const AcGePoint2d& label = keyed[i].second->m_LabelPoint;
        const LoopPoint at(label.x, label.y);
        above.clear();
        const auto keep = [&](const BoxValue& v) {
            if (v.second >= firstLarger[i])
                above.push_back(v.second);
        };
        if (FinitePoint(at)) {
            std::size_t met = 0;
            for (auto it = boxTree.qbegin(bgi::intersects(LoopBox(at, at))); it != boxTree.qend(); ++it) {
                if (++met > kAskedAlone)
                    break;
                keep(*it);
            }
            if (met > kAskedAlone) {
                waiting.push_back(i);
                continue;
            }
        } else {
            // Not a place in the tree of points: asked of the boxes as the
            // definition stands.
            boxTree.query(bgi::intersects(LoopBox(at, at)), boost::make_function_output_iterator(keep));
        }
        std::sort(above.begin(), above.end());
        for (const std::size_t candidate : above) {
            if (StrictlyInside(label, *keyed[candidate].second)) {
                enclosing[i] = candidate;
                break;
            }
        }
        PollAbort();
    }
    if (waiting.empty())
        return enclosing;
    std::vector<LoopPoint> points(count);
    double extent = 1.0;
    for (const std::size_t i : waiting) {
        const AcGePoint2d& label = keyed[i].second->m_LabelPoint;
        points[i] = LoopPoint(label.x, label.y);
        extent = std::max({extent, std::fabs(label.x), std::fabs(label.y)});
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!usable[i])
            continue;
        for (const LoopPoint& p : keyed[i].second->m_Polygon.outer())
            if (FinitePoint(p))
                extent = std::max({extent, std::fabs(p.x()), std::fabs(p.y())});
    }
    const double margin = 1e-9 * extent;
    CWaitingLabels tree(points, waiting);
    std::size_t next = 0;
    for (std::size_t c = 0; c < count; ++c) {
        // The points of the loops this one is larger than start waiting.
        for (; next < waiting.size() && firstLarger[waiting[next]] <= c; ++next)
            tree.SetLive(waiting[next], true);
        if (!usable[c] || tree.Empty())
            continue;
        const CKrvClosedLoop& loop = *keyed[c].second;
        const CRingReach reach(loop, margin);
        tree.Walk([&](const LoopBox& box) { return reach.MayHold(box); },
                  [&](std::size_t i) {
                      if (StrictlyInside(AcGePoint2d(points[i].x(), points[i].y()), loop)) {
                          enclosing[i] = c;
                          tree.SetLive(i, false);
                      }
                  });
        PollAbort();
    }
    return enclosing;
}

}  // namespace

int RemoveSmallLoops(LoopList& loops, double threshold)
{
    for (auto it = loops.begin(); it != loops.end();) {
        // A loop that cannot be measured has -1 and goes as well.  So does
        // one whose pieces measure parts of one curve that join end to end
        // and enclose less than the threshold, whatever its ring holds:
        // pieces that cut across the wiggles of a spline cross each other
        // and leave slivers between them, along which the curve runs out and
        // back.  Their area is the ring's, as a measure of nothing is more
        // than half off it, yet one closed path along one curve is measured
        // exactly, and only a curve that bounds a region encloses one.
        if (it->GetArea() < threshold || (std::fabs(it->m_CurveArea) < threshold && it->MeasuresOneCurve())) {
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
    // A loop's nearest enclosing loop: of the larger loops whose box holds
    // its label point, the smallest whose ring holds it.  The rings nest,
    // so the larger ones that hold it hold that one too, and the loop is
    // an island of each of them through it.  The rings are asked smallest
    // first, each of the label points of the smaller loops still without
    // one, so the first ring that holds a point is its nearest.
    const std::vector<std::size_t> enclosing = NearestEnclosingLoops(keyed);
    // Each island joins the list of its nearest enclosing loop in label
    // order; the count at every depth gathers from the smallest up (an
    // enclosing loop is always larger, so it comes later).
    std::vector<std::pair<std::size_t, std::size_t>> joins;
    std::vector<std::size_t> held(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (enclosing[i] == kNoLoop)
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

// Takes the largest loop left and strikes out whatever meets it or lies inside it, then repeats.
// With areas 100, 40 inside it and 30 apart, 100 and 30 are chosen. A struck loop strikes no
// others, so a loop touching only that one can still be chosen. The caller's list ends up sorted
// by falling area.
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
        // The hits are copied out first, as the loop below removes values from the tree. The index
        // in each value keeps loops with equal boxes apart.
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
    // Only the first component is tested, and the first one found outside ends the loop, so later
    // components wait until the caller has dealt with it. A removal that fails also ends it, as
    // the same component would come up forever.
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
        // The index gives positions in contours, so contours may grow but must not be reordered or
        // shortened.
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
        // The size before the push is the position the contour is about to get. Empty contours are
        // pushed as well, which keeps positions and boxes in step.
        index.Insert(low, high, contours.size());
    }
    contours.push_back(std::move(contour));
}

// Counts the edges crossed to the right of the point, taking the points in map order. In the
// square (0,0), (4,0), (4,4), (0,4), the point (1,2) passes only the edge at x = 4: one crossing,
// so inside.
bool PointInPointMap(const PointMap& points, const AcGePoint2d& point)
{
    bool inside = false;
    if (points.empty())
        return inside;
    // Starting from the last point makes the closing edge the first one tested.
    auto previous = std::prev(points.end());
    for (auto current = points.begin(); current != points.end(); previous = current++) {
        const AcGePoint3d& p = previous->second;
        const AcGePoint3d& q = current->second;
        // Counting one end of the edge but not the other makes a shared corner count once, and
        // skips level edges, for which the division below would be by zero.
        if ((p.y > point.y) != (q.y > point.y)) {
            const double x = p.x + (point.y - p.y) * (q.x - p.x) / (q.y - p.y);
            if (point.x < x)
                inside = !inside;
        }
    }
    return inside;
}
