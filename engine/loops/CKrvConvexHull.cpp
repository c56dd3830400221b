#include "engine/loops/CKrvConvexHull.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include <boost/geometry/geometries/linestring.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGeCurveCurveInt2d.h"
#include "host/geometry/AcGeLineSeg2d.h"

namespace bg = boost::geometry;

// Hulls are kept per thread under ThreadKey and then by hull id. Slots and merge links hold
// iterators into the inner maps, so an entry must stay in place while one of them is still
// followed.
std::map<std::uint32_t, HullMap> g_hullRegistry;
// Incremented before use and shared by the threads, so the first hull gets id 1; it changes only
// under the registry mutex.
std::int32_t g_hullIdCounter = 0;
boost::mutex g_hullRegistryMutex;

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// A clockwise turn of the outline sharper than pi - 3.1 (about 0.042 rad)
// drops its vertex; a gentler one is the noise of nearly collinear ends.
constexpr double kStraightTurn = 3.1;
// A group whose points all lie within this share of its span from the span
// segment is flat.
constexpr double kFlatSpread = 0.05;

using HullLine = bg::model::linestring<HullPoint>;
using HullBox = bg::model::box<HullPoint>;

// The key depends on the calling thread, so a hull has to be unregistered or cleared on the thread
// that built it.
std::uint32_t ThreadKey()
{
    return static_cast<std::uint32_t>(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

HullPoint ToHull(const AcGePoint2d& p)
{
    return HullPoint(p.x, p.y);
}

AcGePoint2d FromHull(const HullPoint& p)
{
    return AcGePoint2d(p.x(), p.y());
}

// The vertices of a hull without the closing repeat: its outer ring or its
// chain.
std::vector<AcGePoint2d> HullVertices(const CKrvConvexHull& hull)
{
    std::vector<AcGePoint2d> vertices;
    if (hull.m_Shape == kHullAreal) {
        const auto& ring = hull.m_Polygon.outer();
        // Comparing i + 1 with the size skips the closing repeat and also copes with an empty
        // ring, where size - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < ring.size(); ++i)
            vertices.push_back(FromHull(ring[i]));
    } else {
        vertices.assign(hull.m_Chain.begin(), hull.m_Chain.end());
    }
    return vertices;
}

// The hull as a line: the closed outer ring, or the chain.
HullLine HullOutline(const CKrvConvexHull& hull)
{
    // The result is a line and not an area: a point inside an areal hull is measured to the
    // nearest edge and does not get distance zero. Inner rings are left out.
    HullLine line;
    if (hull.m_Shape == kHullAreal)
        line.assign(hull.m_Polygon.outer().begin(), hull.m_Polygon.outer().end());
    else
        for (const AcGePoint2d& p : hull.m_Chain)
            line.push_back(ToHull(p));
    return line;
}

// Distance from a point to the outline; an outline of one point is that
// point, and Boost.Geometry is never asked about a line it could not form.
double DistanceToOutline(const AcGePoint2d& p, const HullLine& line)
{
    // The largest double lets a real outline win when distances are compared.
    if (line.empty())
        return std::numeric_limits<double>::max();
    if (line.size() == 1)
        return p.distanceTo(FromHull(line.front()));
    return bg::distance(ToHull(p), line);
}

// Four points are the least for a closed ring: a triangle plus the repeat of its first point.
bool PolygonUsable(const CKrvConvexHull& hull)
{
    return hull.m_Shape == kHullAreal && hull.m_Polygon.outer().size() >= 4;
}

// The largest coordinate of the box plus its diagonal: the size the
// crossing routine measures its rounding against.
double BoxScale(const AcGePoint2d& lo, const AcGePoint2d& hi)
{
    return std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)}) + lo.distanceTo(hi);
}

void InsertCrossings(HullPolygon::ring_type& ring, const CKrvElement& element, std::list<double>& params)
{
    if (ring.size() < 2)
        return;
    const double reach = g_fuzz.m_ElementalFuzz;
    // The crossing routine reports only points within its tolerance (the
    // given one, or a few units of rounding at the curves' size) of both
    // curves, and the bound block holds the curve, so an edge whose box
    // stays clear of the element's by four times that tolerance has no
    // crossing to give.  An element crosses few of the ring's edges, and
    // the ring grows by its crossings: a star of lines would meet each
    // edge with each line.
    const AcGeBoundBlock2d bound = element.m_Curve->boundBlock();
    const AcGePoint2d low = bound.minPoint();
    const AcGePoint2d high = bound.maxPoint();
    const double elementScale = BoxScale(low, high);
    const double epsilon = std::numeric_limits<double>::epsilon();
    const double tolerance = AcGeContext::gTol.equalPoint();
    // A point within the tolerance of a circle or an arc lies within it of
    // the circle's radius from the centre, so an edge whose points all lie
    // farther from the centre than the radius and the margin, or all
    // nearer than the radius less it, has none to give either: the edges of
    // an outline near a point that many nested circles touch lie in the
    // boxes of all those circles, but next to only a few of them.
    const AcGeCircArc2d* circle = element.m_Curve->type() == AcGe::kCircArc2d
                                      ? static_cast<const AcGeCircArc2d*>(element.m_Curve.get())
                                      : nullptr;
    const AcGePoint2d centre = circle != nullptr ? circle->center() : AcGePoint2d();
    const double radius = circle != nullptr ? std::fabs(circle->radius()) : 0.0;
    // Likewise a point within the tolerance of a line lies within it of the
    // line through it, so an edge whose two ends lie farther than the margin
    // from that line, on one side of it, has none to give: a star's lines
    // all run through the outline round their common point, and each line's
    // box holds a share of that outline's edges, of which it crosses one.
    const AcGeLineSeg2d* line = element.m_Curve->type() == AcGe::kLineSeg2d
                                    ? static_cast<const AcGeLineSeg2d*>(element.m_Curve.get())
                                    : nullptr;
    const AcGePoint2d lineStart = line != nullptr ? line->startPoint() : AcGePoint2d();
    const AcGeVector2d lineAlong = line != nullptr ? line->endPoint() - lineStart : AcGeVector2d();
    const double lineLength = lineAlong.length();
    const AcGeVector2d normal =
        lineLength > 0.0 ? AcGeVector2d(-lineAlong.y / lineLength, lineAlong.x / lineLength) : AcGeVector2d();
    // (edge, point) in ring order.
    std::vector<std::pair<std::size_t, HullPoint>> inserted;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        // Most edges are far from the element: they cost a few comparisons.
        // The sides of the box stand for its diagonal, which only makes the
        // margin wider.
        const double lowX = std::min(ring[i].x(), ring[i + 1].x());
        const double highX = std::max(ring[i].x(), ring[i + 1].x());
        const double lowY = std::min(ring[i].y(), ring[i + 1].y());
        const double highY = std::max(ring[i].y(), ring[i + 1].y());
        const double edgeScale = std::max({std::fabs(lowX), std::fabs(highX), std::fabs(lowY), std::fabs(highY)}) +
                                 (highX - lowX) + (highY - lowY);
        const double clear = 4.0 * std::max(tolerance, 64.0 * epsilon * std::max(elementScale, edgeScale));
        if (lowX > high.x + clear || highX < low.x - clear || lowY > high.y + clear || highY < low.y - clear)
            continue;
        const AcGePoint2d start = FromHull(ring[i]);
        const AcGePoint2d end = FromHull(ring[i + 1]);
        if (circle != nullptr) {
            // On squares: met for every edge inside the element's box.
            const AcGeVector2d along = end - start;
            const double share = std::min(1.0, std::max(0.0, (centre - start).dotProduct(along) / along.lengthSqrd()));
            const double nearest = (start + along * share - centre).lengthSqrd();
            const double farthest = std::max((start - centre).lengthSqrd(), (end - centre).lengthSqrd());
            const double outside = radius + clear;
            const double inside = radius - clear;
            if (nearest > outside * outside || (inside > 0.0 && farthest < inside * inside))
                continue;
        }
        if (start.distanceTo(end) <= reach)
            continue;
        if (lineLength > 0.0) {
            const double startSide = normal.dotProduct(start - lineStart);
            const double endSide = normal.dotProduct(end - lineStart);
            if ((startSide > clear && endSide > clear) || (startSide < -clear && endSide < -clear))
                continue;
        }
        const AcGeLineSeg2d edge(start, end);
        const AcGeCurveCurveInt2d crossing(edge, *element.m_Curve, AcGeContext::gTol);
        std::vector<std::pair<double, AcGePoint2d>> onEdge;
        for (int k = 0; k < crossing.numIntPoints(); ++k) {
            double edgeParam = 0.0;
            double elementParam = 0.0;
            crossing.getIntParams(k, edgeParam, elementParam);
            params.push_back(elementParam);
            onEdge.emplace_back(edgeParam, crossing.intPointAt(k));
        }
        std::stable_sort(onEdge.begin(), onEdge.end(),
                         [](const std::pair<double, AcGePoint2d>& a, const std::pair<double, AcGePoint2d>& b) {
                             return a.first < b.first;
                         });
        AcGePoint2d last = start;
        for (const auto& point : onEdge) {
            if (point.second.distanceTo(last) > reach && point.second.distanceTo(end) > reach) {
                inserted.emplace_back(i, ToHull(point.second));
                last = point.second;
            }
        }
    }
    if (inserted.empty())
        return;
    HullPolygon::ring_type result;
    result.reserve(ring.size() + inserted.size());
    std::size_t copied = 0;
    for (const auto& point : inserted) {
        result.insert(result.end(), ring.begin() + static_cast<std::ptrdiff_t>(copied),
                      ring.begin() + static_cast<std::ptrdiff_t>(point.first + 1));
        copied = point.first + 1;
        result.push_back(point.second);
    }
    result.insert(result.end(), ring.begin() + static_cast<std::ptrdiff_t>(copied), ring.end());
    ring.swap(result);
}

}  // namespace

// The registry takes ownership; the returned pointer is only a view, valid until UnregisterHull or
// ClearThreadHulls removes the entry.
CKrvConvexHull* CKrvConvexHull::Build(std::unique_ptr<CKrvConvexHull> hull, HullPointGroup& group)
{
    CKrvConvexHull* built = hull.get();
    {
        // The lock covers the counter and the insertion only; the geometry below runs without it.
        boost::lock_guard<boost::mutex> lock(g_hullRegistryMutex);
        built->m_HullId = ++g_hullIdCounter;
        HullMap& hulls = g_hullRegistry[ThreadKey()];
        built->m_RegistryEntry = hulls.emplace(built->m_HullId, std::move(hull)).first;
    }
    built->m_Merged = 0;
    built->m_MergedInto = built->m_RegistryEntry;
    // Shape and reference point must be known before points are added, because AddHullPoint picks
    // the map by the shape and measures from the reference.
    built->m_Shape = ClassifyPointSpread(group, built->m_RefPoint);
    for (const CHullPointRecord& record : group)
        AddHullPoint(*built, record);
    if (built->m_Shape == kHullAreal) {
        if (g_debugTrace)
            WriteDebugText("\n** (1) ClosedLoop **");
        built->BuildOutline();
    } else {
        if (g_debugTrace)
            WriteDebugText("\n** (2) Non-ClosedLoop **");
        built->BuildChain();
    }
    return built;
}

// Notes the areal hull that already owns a slot, as a candidate for union. One step along
// m_MergedInto is enough, because BuildOutline points absorbed hulls straight at the hull that
// took them in.
void CKrvConvexHull::RecordTouched(const CHullSlot& slot)
{
    if (slot.m_State != CHullSlot::Hull)
        return;
    HullEntry touched = slot.m_Hull;
    if (touched->second->m_Shape != kHullAreal)
        return;
    if (touched->second->m_Merged != 0)
        touched = touched->second->m_MergedInto;
    m_Touched.insert(touched);
}

// Walks the points in angle order and drops the dents, in the manner of a Graham scan; what
// remains in m_AngleMap is the counter-clockwise outer ring.
void CKrvConvexHull::BuildOutline()
{
    using Entry = decltype(m_AngleMap)::iterator;
    std::list<Entry> ring;
    for (auto it = m_AngleMap.begin(); it != m_AngleMap.end(); ++it)
        ring.push_back(it);
    if (ring.size() >= 3) {
        const auto next = [&ring](std::list<Entry>::iterator r) {
            ++r;
            return r == ring.end() ? ring.begin() : r;
        };
        const auto previous = [&ring](std::list<Entry>::iterator r) {
            return r == ring.begin() ? std::prev(ring.end()) : std::prev(r);
        };
        // The farthest point from the reference is surely an outline vertex.
        auto t = ring.begin();
        for (auto r = ring.begin(); r != ring.end(); ++r)
            if ((*r)->first.second > (*t)->first.second)
                t = r;
        auto w = t;
        auto u = next(t);
        auto v = next(u);
        // w, u and v are the previous, current and next vertex. The start t is never tested, and
        // the walk ends when u comes back to it.
        while (u != t && ring.size() >= 3) {
            const AcGePoint2d& pu = (*u)->second.m_Point;
            const AcGeVector2d a = (*v)->second.m_Point - pu;
            const AcGeVector2d b = (*w)->second.m_Point - pu;
            // On a counter-clockwise ring a negative cross product marks a dent at u. With w
            // (0,0), u (1,0) and v (2,-1), a is (1,-1) and b is (-1,0): the product is -1 and the
            // angle from b to a is 2.36, below 3.1, so u is dropped. With v at (2,-0.01) the angle
            // is about 3.13 and u stays.
            if (a.x * b.y - a.y * b.x < 0.0 && CounterClockwiseAngle(b, a) < kStraightTurn) {
                CHullSlot& slot = *(*u)->second.m_Slot;
                // A dropped point that belongs to an earlier hull keeps its owner, which is noted
                // for the union; other dropped points become Interior.
                if (slot.m_State == CHullSlot::Hull)
                    RecordTouched(slot);
                else
                    slot.m_State = CHullSlot::Interior;
                m_AngleMap.erase(*u);
                ring.erase(u);
                // Dropping u gives w a new successor, so w has to be tested again. If w is the
                // start t, the walk moves forward instead.
                if (w == t) {
                    u = v;
                    v = next(v);
                } else {
                    u = w;
                    w = previous(w);
                }
            } else {
                w = u;
                u = v;
                v = next(v);
            }
        }
    }
    auto& outer = m_Polygon.outer();
    for (auto& entry : m_AngleMap) {
        CHullSlot& slot = *entry.second.m_Slot;
        // The former owner must be read before the next two lines overwrite the slot.
        RecordTouched(slot);
        slot.m_State = CHullSlot::Hull;
        slot.m_Hull = m_RegistryEntry;
        outer.push_back(ToHull(entry.second.m_Point));
    }
    if (!outer.empty())
        outer.push_back(outer.front());
    UniteWithTouched();
    // m_Absorbed also holds hulls taken over from absorbed ones. If A absorbed B and this hull
    // absorbs A, both links now lead here, which keeps the single step in RecordTouched
    // sufficient.
    for (const HullEntry& absorbed : m_Absorbed) {
        absorbed->second->m_MergedInto = m_RegistryEntry;
        absorbed->second->m_Merged = 1;
    }
    m_Touched.clear();
    m_AngleMap.clear();
}

void CKrvConvexHull::UniteWithTouched()
{
    for (const HullEntry& touched : m_Touched) {
        if (touched == m_RegistryEntry)
            continue;
        CKrvConvexHull& other = *touched->second;
        if (!PolygonUsable(*this) || !PolygonUsable(other))
            continue;
        // The members change only after bg::union_ has returned, so a union that throws leaves
        // both hulls as they were, and they stay separate.
        try {
            bg::model::multi_polygon<HullPolygon> united;
            bg::union_(m_Polygon, other.m_Polygon, united);
            // More than one piece means the polygons do not join; the other hull then remains
            // independent.
            if (united.size() != 1)
                continue;
            m_Polygon = united.front();
            m_Absorbed.insert(other.m_Absorbed.begin(), other.m_Absorbed.end());
            other.m_Absorbed.clear();
            m_Absorbed.insert(touched);
        } catch (const bg::exception& e) {
            WriteDebugText(e.what());
        }
    }
}

// Only the two ends are trimmed. With slots Hull, Empty, Hull, Empty the first point goes and the
// other three stay, and the occupied one passes to this chain. If no slot is Empty the chain ends
// up empty, though the hull stays registered.
void CKrvConvexHull::BuildChain()
{
    // Ends already joined by another hull are not joined again.
    while (!m_DistMap.empty() && m_DistMap.begin()->second.m_Slot->m_State != CHullSlot::Empty)
        m_DistMap.erase(m_DistMap.begin());
    while (!m_DistMap.empty() && std::prev(m_DistMap.end())->second.m_Slot->m_State != CHullSlot::Empty)
        m_DistMap.erase(std::prev(m_DistMap.end()));
    for (auto& entry : m_DistMap) {
        m_Chain.push_back(entry.second.m_Point);
        entry.second.m_Slot->m_State = CHullSlot::Hull;
        entry.second.m_Slot->m_Hull = m_RegistryEntry;
    }
    m_DistMap.clear();
}

// Pointers and registry iterators to this thread's hulls are invalid afterwards, including those
// still held in slots.
void ClearThreadHulls()
{
    boost::lock_guard<boost::mutex> lock(g_hullRegistryMutex);
    g_hullRegistry.erase(ThreadKey());
}

// A null hull, or a thread without hulls, is ignored. Slots and merge links that name the removed
// hull must not be followed any more.
void UnregisterHull(CKrvConvexHull* hull)
{
    boost::lock_guard<boost::mutex> lock(g_hullRegistryMutex);
    const auto hulls = g_hullRegistry.find(ThreadKey());
    if (hulls != g_hullRegistry.end() && hull != nullptr)
        hulls->second.erase(hull->m_HullId);
}

bool LessByX(const CHullPointRecord& a, const CHullPointRecord& b)
{
    return a.m_Point.x < b.m_Point.x;
}

bool LessByY(const CHullPointRecord& a, const CHullPointRecord& b)
{
    return a.m_Point.y < b.m_Point.y;
}

// Takes the longer of the leftmost-rightmost and lowest-highest pairs as the span and measures the
// points against it. An empty group counts as flat, with the origin as reference.
std::int32_t ClassifyPointSpread(const HullPointGroup& group, AcGePoint2d& refPoint)
{
    refPoint = AcGePoint2d(0.0, 0.0);
    if (group.empty())
        return kHullFlat;
    const auto byX = std::minmax_element(group.begin(), group.end(), LessByX);
    const auto byY = std::minmax_element(group.begin(), group.end(), LessByY);
    const AcGePoint2d a = byX.first->m_Point;
    const AcGePoint2d b = byX.second->m_Point;
    const AcGePoint2d c = byY.first->m_Point;
    const AcGePoint2d d = byY.second->m_Point;
    const bool alongX = (b - a).lengthSqrd() > (d - c).lengthSqrd();
    const AcGePoint2d spanFrom = alongX ? a : c;
    const AcGePoint2d spanTo = alongX ? b : d;
    // For a span from (0,0) to (10,0) the limit is 0.5: a third point at (5,0.4) leaves the group
    // flat, one at (5,0.6) makes it areal.
    const double limit = kFlatSpread * spanFrom.distanceTo(spanTo);
    const bool areal = std::any_of(group.begin(), group.end(), [&](const CHullPointRecord& r) {
        return DistanceToSegment(spanFrom, spanTo, r.m_Point) > limit;
    });
    if (!areal) {
        // The reference is an end of the span, so growing distance from it orders the points along
        // the chain. A reference in the middle would interleave the two halves.
        refPoint = spanFrom;
        return kHullFlat;
    }
    bg::model::multi_point<HullPoint> points;
    for (const CHullPointRecord& record : group)
        points.push_back(ToHull(record.m_Point));
    HullPolygon hull;
    bg::convex_hull(points, hull);
    HullPoint centroid;
    try {
        bg::centroid(hull, centroid);
    } catch (const bg::exception&) {
        bg::centroid(points, centroid);
    }
    // The centroid lies within the convex hull, so sorting by angle about it goes once round the
    // group.
    refPoint = FromHull(centroid);
    return kHullAreal;
}

// An areal hull sorts by angle from the x axis and then by squared distance: with the reference at
// the origin, (0,2) gets the key (pi/2, 4). Of two points in the same direction the nearer comes
// first.
int AddHullPoint(CKrvConvexHull& hull, const CHullPointRecord& record)
{
    const AcGeVector2d offset = record.m_Point - hull.m_RefPoint;
    const double d2 = offset.lengthSqrd();
    if (hull.m_Shape == kHullAreal)
        hull.m_AngleMap.emplace(std::make_pair(CounterClockwiseAngle(AcGeVector2d(1.0, 0.0), offset), d2), record);
    else
        hull.m_DistMap.emplace(d2, record);
    return kKrvDone;
}

bg::model::box<HullPoint> HullExtents(const CKrvConvexHull& hull)
{
    const double big = std::numeric_limits<double>::max();
    // The box starts inside out so that the first point sets both corners; a hull without points
    // returns it that way, with min above max.
    HullBox box(HullPoint(big, big), HullPoint(-big, -big));
    if (hull.m_Shape == kHullAreal) {
        if (!hull.m_Polygon.outer().empty())
            bg::envelope(hull.m_Polygon, box);
        return box;
    }
    for (const AcGePoint2d& p : hull.m_Chain) {
        bg::set<bg::min_corner, 0>(box, std::min(bg::get<bg::min_corner, 0>(box), p.x));
        bg::set<bg::min_corner, 1>(box, std::min(bg::get<bg::min_corner, 1>(box), p.y));
        bg::set<bg::max_corner, 0>(box, std::max(bg::get<bg::max_corner, 0>(box), p.x));
        bg::set<bg::max_corner, 1>(box, std::max(bg::get<bg::max_corner, 1>(box), p.y));
    }
    return box;
}

// An empty hull's inverted box has negative sides, whose product would be positive and huge, so a
// negative side gives area 0. A chain parallel to an axis also has area 0 and ties with it.
bool HullBoxAreaLess(const CKrvConvexHull* a, const CKrvConvexHull* b)
{
    const auto area = [](const CKrvConvexHull* hull) {
        const HullBox box = HullExtents(*hull);
        const double w = bg::get<bg::max_corner, 0>(box) - bg::get<bg::min_corner, 0>(box);
        const double h = bg::get<bg::max_corner, 1>(box) - bg::get<bg::min_corner, 1>(box);
        return w < 0.0 || h < 0.0 ? 0.0 : w * h;
    };
    return area(a) < area(b);
}

// Touching means that boundaries meet while interiors stay apart, so overlapping hulls give false.
// An areal hull whose ring is too short for a polygon is treated as a line.
bool HullsTouch(const CKrvConvexHull& a, const CKrvConvexHull& b)
{
    const HullLine lineA = HullOutline(a);
    const HullLine lineB = HullOutline(b);
    if (lineA.empty() || lineB.empty())
        return false;
    // A chain reduced to one point touches what passes through it.
    if (lineA.size() == 1 || lineB.size() == 1) {
        const HullPoint& point = lineA.size() == 1 ? lineA.front() : lineB.front();
        const CKrvConvexHull& other = lineA.size() == 1 ? b : a;
        const HullLine& otherLine = lineA.size() == 1 ? lineB : lineA;
        if (otherLine.size() == 1)
            return false;
        if (PolygonUsable(other))
            return bg::touches(point, other.m_Polygon);
        return bg::touches(point, otherLine);
    }
    if (PolygonUsable(a) && PolygonUsable(b))
        return bg::touches(a.m_Polygon, b.m_Polygon);
    if (PolygonUsable(a))
        return bg::touches(lineB, a.m_Polygon);
    if (PolygonUsable(b))
        return bg::touches(lineA, b.m_Polygon);
    return bg::touches(lineA, lineB);
}

// Puts first the vertex of k nearest to h's outline, then the vertex of h nearest to that one. The
// second is a vertex and not the foot on an edge: for a square h from (0,0) to (10,10) and (12,5)
// from k, the outline is 2 away but the chosen corner about 5.39. If either hull has no vertices,
// out stays empty and the call fails.
int FacingHullPoints(const CKrvConvexHull& h, const CKrvConvexHull& k, std::deque<AcGePoint2d>& out)
{
    out.clear();
    const std::vector<AcGePoint2d> ofK = HullVertices(k);
    const std::vector<AcGePoint2d> ofH = HullVertices(h);
    if (ofK.empty() || ofH.empty())
        return kKrvFailed;
    const HullLine lineH = HullOutline(h);
    const auto nearestK = std::min_element(ofK.begin(), ofK.end(), [&](const AcGePoint2d& p, const AcGePoint2d& q) {
        return DistanceToOutline(p, lineH) < DistanceToOutline(q, lineH);
    });
    const auto nearestH = std::min_element(ofH.begin(), ofH.end(), [&](const AcGePoint2d& p, const AcGePoint2d& q) {
        return p.distanceTo(*nearestK) < q.distanceTo(*nearestK);
    });
    out.push_back(*nearestK);
    out.push_back(*nearestH);
    return kKrvDone;
}

// Parameters are appended to params, so calls for several hulls can collect into one list. Chains
// are not cut and add nothing.
int IntersectHullWithCurve(CKrvConvexHull& hull, const CKrvElement& element, std::list<double>& params)
{
    if (hull.m_Shape != kHullAreal || !element.m_Curve)
        return kKrvDone;
    // The inner rings a union left are outline too: an element crossing one
    // is cut there like at the outer ring.
    InsertCrossings(hull.m_Polygon.outer(), element, params);
    for (auto& inner : hull.m_Polygon.inners())
        InsertCrossings(inner, element, params);
    return kKrvDone;
}

// A hole's size is the distance from its centroid to its farthest vertex, so a long thin hole
// counts as large. A 6 by 8 rectangle has radius 5: it goes at a threshold of 5 and stays at 4.9.
int RemoveSmallHoles(CKrvConvexHull& hull, double threshold)
{
    if (hull.m_Shape != kHullAreal)
        return kKrvDone;
    auto& inners = hull.m_Polygon.inners();
    for (auto it = inners.begin(); it != inners.end();) {
        if (it->empty()) {
            it = inners.erase(it);
            continue;
        }
        HullPoint centre = it->front();
        try {
            bg::centroid(*it, centre);
        } catch (const bg::exception&) {
            centre = it->front();
        }
        double radius = 0.0;
        for (const HullPoint& p : *it)
            radius = std::max(radius, bg::distance(centre, p));
        it = radius <= threshold ? inners.erase(it) : std::next(it);
    }
    return kKrvDone;
}

// Emits one two-point element per edge, so vertices added by IntersectHullWithCurve split the
// output there. Rings close through their repeated point, while a chain stays open and a chain of
// one point emits nothing.
int EmitHullEdges(const CKrvConvexHull& hull, ElementList& elements)
{
    // An absorbed hull's outline is part of the hull that absorbed it.
    if (hull.m_Merged != 0)
        return kKrvDone;
    const auto emitLine = [&elements](const AcGePoint2d& a, const AcGePoint2d& b) {
        elements.push_back(CKrvElement::FromPointList({a, b}));
    };
    if (hull.m_Shape == kHullAreal) {
        const auto emitRing = [&](const HullPolygon::ring_type& ring) {
            for (std::size_t i = 0; i + 1 < ring.size(); ++i)
                emitLine(FromHull(ring[i]), FromHull(ring[i + 1]));
        };
        emitRing(hull.m_Polygon.outer());
        for (const auto& inner : hull.m_Polygon.inners())
            emitRing(inner);
        return kKrvDone;
    }
    for (std::size_t i = 0; i + 1 < hull.m_Chain.size(); ++i)
        emitLine(hull.m_Chain[i], hull.m_Chain[i + 1]);
    return kKrvDone;
}

// An angle that reaches a full turn counts as 0, so a direction along the positive x axis sorts
// first and not last.
bool DirectionAngleLess(const AcGeVector2d& a, const AcGeVector2d& b)
{
    const auto angle = [](const AcGeVector2d& v) {
        const double value = v.angle();
        return value >= kTwoPi ? 0.0 : value;
    };
    return angle(a) < angle(b);
}
