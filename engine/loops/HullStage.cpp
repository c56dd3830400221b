#include "engine/loops/HullStage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <boost/format.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CPointGrid.h"
#include "engine/elements/ElementCleanup.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "engine/loops/CKrvConvexHull.h"
#include "engine/loops/HullGapBridging.h"
#include "host/database/AcDbCurve.h"
#include "host/geometry/AcGeNurbCurve2d.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

// Samples compared per closed element: two closed curves are one when all
// of them coincide.
constexpr int kClosedSamples = 5;

using RecordPoint = bg::model::d2::point_xy<double>;
using RecordValue = std::pair<RecordPoint, std::size_t>;
using RecordTree = bgi::rtree<RecordValue, bgi::rstar<16, 4, 4, 32>>;

// A source curve's answer is final, even when it is no; the element's own m_Curve is asked only
// without one. An element with neither counts as open.
bool IsClosedElement(const CKrvElement& element)
{
    if (const AcDbCurve* curve = element.SourceCurve())
        return curve->isClosed();
    return element.m_Curve && element.m_Curve->isClosed(g_exactTol);
}

void TraceSize(const char* format, std::size_t size)
{
    // The format needs exactly one placeholder, since boost::format throws on too few or too many
    // arguments, and that shows only while tracing is on.
    if (g_debugTrace)
        WriteDebugText((boost::format(format) % size).str());
}

std::size_t PayloadIndex(const CGridItem& item)
{
    return item.m_Payload;
}

void CollectEndPoints(ElementList& elements, std::vector<CEndPointEntry>& entries)
{
    std::deque<AcGePoint2d> points;
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        (*it)->EndPoints(points);
        for (const AcGePoint2d& p : points) {
            // A NaN would upset the distance tests and the tree built later, so such a point is
            // reported and left out while the element's other ends still count.
            if (!IsFiniteValue(p.x) || !IsFiniteValue(p.y)) {
                WriteDebugText((boost::format("\n---Type: <%d>, Id: <%d>, DequeSize: <%d>") % (*it)->m_Kind %
                                (*it)->m_ElementNo % points.size()).str());
                continue;
            }
            entries.push_back(CEndPointEntry{p, 0, it});
        }
    }
}

// One hull per group of unmarked end points within m_MainFuzz of a seed.
void BuildHulls(const std::vector<CEndPointEntry>& entries, std::vector<CKrvConvexHull*>& hulls)
{
    std::vector<CHullPointRecord> records;
    std::vector<RecordValue> values;
    for (const CEndPointEntry& entry : entries) {
        if (entry.m_Marked != 0)
            continue;
        values.emplace_back(RecordPoint(entry.m_Point.x, entry.m_Point.y), records.size());
        // Copies of a record share its slot, so a state set through a group's copy is seen when
        // the same point comes up as a seed.
        records.push_back(CHullPointRecord{entry.m_Point, std::make_shared<CHullSlot>()});
    }
    TraceSize("\nTmpFixPointArray2: %d ", records.size());
    const RecordTree tree(values.begin(), values.end());
    const double reach = g_fuzz.m_MainFuzz;
    std::vector<RecordValue> hits;
    for (const RecordValue& seed : tree) {
        const CHullPointRecord& record = records[seed.second];
        if (record.m_Slot->m_State == CHullSlot::Empty) {
            const bg::model::box<RecordPoint> box(RecordPoint(record.m_Point.x - reach, record.m_Point.y - reach),
                                                  RecordPoint(record.m_Point.x + reach, record.m_Point.y + reach));
            hits.clear();
            tree.query(bgi::intersects(box), std::back_inserter(hits));
            HullPointGroup group{record};
            // The box also catches corner points beyond reach: with reach 1, an offset of (0.9,
            // 0.9) is in the box, but its squared length 1.62 exceeds 1. A hit's slot is not
            // tested, so a group may take in points of an earlier hull.
            for (const RecordValue& hit : hits)
                if (hit.second != seed.second &&
                    (records[hit.second].m_Point - record.m_Point).lengthSqrd() <= reach * reach)
                    group.push_back(records[hit.second]);
            // A lone seed has no gap to close. Build takes the hull over by unique_ptr, so the
            // pointers in hulls own nothing.
            if (group.size() > 1)
                hulls.push_back(CKrvConvexHull::Build(std::make_unique<CKrvConvexHull>(), group));
        }
        PollAbort();
    }
}

void DropMergedHulls(std::vector<CKrvConvexHull*>& hulls)
{
    std::vector<CKrvConvexHull*> kept;
    for (CKrvConvexHull* hull : hulls) {
        if (hull->m_Merged != 0)
            UnregisterHull(hull);
        else
            kept.push_back(hull);
    }
    hulls.swap(kept);
}

// Each key is an element's list position, its value the places to cut. The original goes only when
// the split reports kKrvDone, otherwise it stays whole. Erased elements leave dead keys behind, so
// the map is emptied before anything looks at it again.
void SplitWhereBridged(ElementList& elements, ElementSplitMap& splitMap, ElementList& bridges)
{
    for (auto& entry : splitMap) {
        if ((*entry.first)->SplitAtParams(entry.second, bridges) == kKrvDone)
            elements.erase(entry.first);
    }
    splitMap.clear();
}

// The new elements may repeat each other or short pieces of the drawing; only
// those can, so only they are compared.
void MergeNewElements(ElementList& elements, ElementList& bridges, ElementList& repeats)
{
    if (bridges.empty())
        return;
    RemoveInvalidElements(bridges);
    ElementList side;
    for (auto it = elements.begin(); it != elements.end();) {
        const auto next = std::next(it);
        if ((*it)->m_Curve && (*it)->m_Length <= 2.0 * g_fuzz.m_MainFuzz)
            side.splice(side.end(), elements, it);
        it = next;
    }
    side.splice(side.end(), bridges);
    RemoveRedundantElements(side, g_fuzz.m_ElementalFuzz, &repeats);
    elements.splice(elements.end(), side);
}

// The entries of the curves that hull edges may stand for, by where they
// lie: the points of tiny pieces and the ends of the pieces, among the
// elements and the edges, that stand for parts of curves.  Without a point
// there is nothing for an edge to stand for, and no entry.
class CCurveEntries {
public:
    struct CEntry {
        AcGePoint2d m_Point;
        const CKrvElement* m_Element;
        double m_Param;
        // A point's entry, or a piece's end.
        bool m_IsPoint;
        std::size_t m_Order;
        // Which end of its piece: 1 the start, 2 the end (0 for a point).
        int m_EndBit;
    };

    CCurveEntries(const ElementList& elements, const ElementList& edges) : m_Reach(g_fuzz.m_ElementalFuzz)
    {
        for (const auto& element : elements) {
            if (element->m_Kind == kKindPoint && element->m_Point && element->m_TrueCurve.IsSet())
                m_Entries.push_back(CEntry{*element->m_Point, element.get(), element->m_TrueCurve.m_Start, true,
                                           m_Entries.size(), 0});
        }
        if (m_Entries.empty())
            return;
        const ElementList* lists[] = {&elements, &edges};
        for (const ElementList* list : lists) {
            for (const auto& element : *list) {
                if (element->m_Kind == kKindPoint || !element->m_Curve || !element->m_TrueCurve.IsSet())
                    continue;
                const AcGeInterval range = element->Interval();
                m_Entries.push_back(CEntry{element->PointAtParam(range.lowerBound()), element.get(),
                                           element->m_TrueCurve.m_Start, false, m_Entries.size(), 1});
                m_Entries.push_back(CEntry{element->PointAtParam(range.upperBound()), element.get(),
                                           element->m_TrueCurve.m_End, false, m_Entries.size(), 2});
            }
        }
        std::sort(m_Entries.begin(), m_Entries.end(), [](const CEntry& a, const CEntry& b) {
            return a.m_Point.x < b.m_Point.x || (a.m_Point.x == b.m_Point.x && a.m_Order < b.m_Order);
        });
    }

    bool IsEmpty() const { return m_Entries.empty(); }
    const std::vector<CEntry>& Entries() const { return m_Entries; }

    // An edge's end is evaluated on the edge and may round off the point it
    // was drawn from: the entries within the node tolerance, in list order,
    // the points' first.
    void Near(const AcGePoint2d& p, std::vector<const CEntry*>& found) const
    {
        found.clear();
        auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), p.x - m_Reach,
                                   [](const CEntry& entry, double x) { return entry.m_Point.x < x; });
        for (; it != m_Entries.end() && it->m_Point.x <= p.x + m_Reach; ++it)
            if (it->m_Point.distanceTo(p) <= m_Reach)
                found.push_back(&*it);
        std::sort(found.begin(), found.end(), [](const CEntry* a, const CEntry* b) { return a->m_Order < b->m_Order; });
    }

    static const std::shared_ptr<const AcGeCurve2d>& CurveOf(const CEntry& entry)
    {
        return entry.m_Element->m_TrueCurve.m_Curve;
    }

private:
    double m_Reach;
    std::vector<CEntry> m_Entries;
};

using CCurveEntry = CCurveEntries::CEntry;

// Points collapsed from a tiny piece of a curve remember the curve: a hull
// edge between two points of one curve stands for the part of the curve
// between them when both come from the same tiny piece, which stood for
// that part and is gone (a piece that cuts across the wiggles of a spline
// strays from it far more than the tolerance); so does an edge from such a
// point to the end of a piece beside the tiny one, where the two met on the
// curve, and one between the points of two tiny pieces that met on it.
// Else an edge between two points of one curve stands for the part between
// them when the curve's middle between them lies within the tolerance of
// the edge.
void GiveEdgesBetweenPiecesTheirCurves(const CCurveEntries& entries, ElementList& edges)
{
    const auto curveOf = &CCurveEntries::CurveOf;
    // Whether the two entries stand together for the part between them.
    const auto together = [curveOf](const CCurveEntry& from, const CCurveEntry& to) {
        if (curveOf(from) != curveOf(to))
            return false;
        const CCurveEntry* point = from.m_IsPoint ? &from : &to;
        const CCurveEntry* other = from.m_IsPoint ? &to : &from;
        const std::uint32_t piece = point->m_Element->m_CollapsedPiece;
        if (!point->m_IsPoint || piece == 0)
            return false;
        const auto endsOfPiece = [point](double param) {
            return param == point->m_Element->m_CollapsedStart || param == point->m_Element->m_CollapsedEnd;
        };
        if (!other->m_IsPoint)
            return endsOfPiece(other->m_Param);
        const CKrvElement& beside = *other->m_Element;
        return beside.m_CollapsedPiece == piece ||
               (beside.m_CollapsedPiece != 0 &&
                (endsOfPiece(beside.m_CollapsedStart) || endsOfPiece(beside.m_CollapsedEnd)));
    };
    std::vector<const CCurveEntry*> atStart;
    std::vector<const CCurveEntry*> atEnd;
    for (auto& edge : edges) {
        if (edge->m_Kind != kKindLine || !edge->m_Curve || edge->m_TrueCurve.IsSet())
            continue;
        const AcGeInterval range = edge->Interval();
        const AcGePoint2d a = edge->PointAtParam(range.lowerBound());
        const AcGePoint2d b = edge->PointAtParam(range.upperBound());
        entries.Near(a, atStart);
        entries.Near(b, atEnd);
        if (atStart.empty() || atEnd.empty())
            continue;
        CTrueCurve chord;
        bool found = false;
        for (const CCurveEntry* from : atStart) {
            for (const CCurveEntry* to : atEnd) {
                if (!found && together(*from, *to)) {
                    chord.m_Curve = curveOf(*from);
                    chord.m_Start = from->m_Param;
                    chord.m_End = to->m_Param;
                    found = true;
                }
            }
        }
        if (found) {
            edge->m_TrueCurve = chord;
            continue;
        }
        if (!atStart.front()->m_IsPoint || !atEnd.front()->m_IsPoint)
            continue;
        const CTrueCurve& first = atStart.front()->m_Element->m_TrueCurve;
        const CTrueCurve& last = atEnd.front()->m_Element->m_TrueCurve;
        if (first.m_Curve != last.m_Curve)
            continue;
        chord = first;
        chord.m_End = last.m_Start;
        const AcGePoint2d middle = chord.m_Curve->evalPoint(0.5 * (chord.m_Start + chord.m_End));
        if (DistanceToSegment(a, b, middle) <= g_fuzz.m_SubFuzz)
            edge->m_TrueCurve = chord;
    }
}

// An edge of a hull's outline between two entries of one curve, left
// without a curve above, stands for the part between them when the hull's
// own parts of that curve cover it.  A tiny piece cut off at a crossing
// whose nearest curve point lay beyond the piece's own part stands for none
// of it: its points carry one parameter and meet the pieces beside them on
// the curve only through the hull's other parts.  And where a piece crosses
// the hull, the outline is cut at that piece's cut, whose entries are the
// ends of its parts, no tiny piece's points.  The hull's parts are those of
// the tiny pieces with a point at one of its corners, and those of the
// pieces no longer than a tiny one with both ends at its corners or at
// those tiny pieces' points: the curve between two entries that such parts
// join passes through the hull, however far the pieces stray from it.
void GiveOutlineEdgesTheirCoveredParts(const CCurveEntries& entries,
                                       const std::vector<std::vector<CKrvElement*>>& outlines)
{
    const auto curveOf = &CCurveEntries::CurveOf;
    // The points of each tiny piece.
    std::map<std::uint32_t, std::vector<AcGePoint2d>> piecePoints;
    for (const CCurveEntry& entry : entries.Entries())
        if (entry.m_IsPoint && entry.m_Element->m_CollapsedPiece != 0)
            piecePoints[entry.m_Element->m_CollapsedPiece].push_back(entry.m_Point);
    struct CPart {
        const AcGeCurve2d* m_Curve;
        double m_Lower;
        double m_Upper;
    };
    const auto partOf = [](const std::shared_ptr<const AcGeCurve2d>& curve, double a, double b) {
        return CPart{curve.get(), std::min(a, b), std::max(a, b)};
    };
    const double tinyLength = 2.0 * g_fuzz.m_MainFuzz;
    std::vector<AcGePoint2d> places;
    std::set<std::uint32_t> pieces;
    std::map<const CKrvElement*, int> endsAt;
    std::vector<CPart> parts;
    std::vector<const CCurveEntry*> found;
    std::vector<const CCurveEntry*> atStart;
    std::vector<const CCurveEntry*> atEnd;
    for (const auto& outline : outlines) {
        const bool open = std::any_of(outline.begin(), outline.end(), [](const CKrvElement* edge) {
            return edge->m_Kind == kKindLine && edge->m_Curve && !edge->m_TrueCurve.IsSet();
        });
        if (!open)
            continue;
        places.clear();
        for (const CKrvElement* edge : outline) {
            const AcGeInterval range = edge->Interval();
            places.push_back(edge->PointAtParam(range.lowerBound()));
            places.push_back(edge->PointAtParam(range.upperBound()));
        }
        pieces.clear();
        parts.clear();
        const std::size_t corners = places.size();
        for (std::size_t i = 0; i < corners; ++i) {
            entries.Near(places[i], found);
            for (const CCurveEntry* entry : found) {
                const CKrvElement& point = *entry->m_Element;
                if (!entry->m_IsPoint || point.m_CollapsedPiece == 0 || !pieces.insert(point.m_CollapsedPiece).second)
                    continue;
                const auto& others = piecePoints[point.m_CollapsedPiece];
                places.insert(places.end(), others.begin(), others.end());
                parts.push_back(partOf(curveOf(*entry), point.m_CollapsedStart, point.m_CollapsedEnd));
            }
        }
        endsAt.clear();
        for (const AcGePoint2d& place : places) {
            entries.Near(place, found);
            for (const CCurveEntry* entry : found)
                if (!entry->m_IsPoint && entry->m_Element->m_Length <= tinyLength)
                    endsAt[entry->m_Element] |= entry->m_EndBit;
        }
        for (const auto& piece : endsAt) {
            const CTrueCurve& standsFor = piece.first->m_TrueCurve;
            if (piece.second == 3)
                parts.push_back(partOf(standsFor.m_Curve, standsFor.m_Start, standsFor.m_End));
        }
        std::sort(parts.begin(), parts.end(), [](const CPart& x, const CPart& y) {
            if (x.m_Curve != y.m_Curve)
                return std::less<const AcGeCurve2d*>()(x.m_Curve, y.m_Curve);
            return x.m_Lower < y.m_Lower || (x.m_Lower == y.m_Lower && x.m_Upper < y.m_Upper);
        });
        // Whether the parts cover the way between a and b, one of them
        // holding a.
        const auto covers = [&parts](const AcGeCurve2d* curve, double a, double b) {
            const double lower = std::min(a, b);
            const double upper = std::max(a, b);
            bool holds = false;
            double reached = lower;
            for (const CPart& part : parts) {
                if (part.m_Curve != curve || part.m_Upper < lower)
                    continue;
                if (part.m_Lower > reached)
                    break;
                holds = true;
                reached = std::max(reached, part.m_Upper);
            }
            return holds && reached >= upper;
        };
        for (CKrvElement* edge : outline) {
            if (edge->m_Kind != kKindLine || !edge->m_Curve || edge->m_TrueCurve.IsSet())
                continue;
            const AcGeInterval range = edge->Interval();
            entries.Near(edge->PointAtParam(range.lowerBound()), atStart);
            entries.Near(edge->PointAtParam(range.upperBound()), atEnd);
            for (const CCurveEntry* from : atStart) {
                for (const CCurveEntry* to : atEnd) {
                    if (!edge->m_TrueCurve.IsSet() && curveOf(*from) == curveOf(*to) &&
                        covers(curveOf(*from).get(), from->m_Param, to->m_Param)) {
                        edge->m_TrueCurve.m_Curve = curveOf(*from);
                        edge->m_TrueCurve.m_Start = from->m_Param;
                        edge->m_TrueCurve.m_End = to->m_Param;
                    }
                }
            }
        }
    }
}

// The hull edges stand for the parts of curves that the pieces they took
// over stood for: first by the pieces their ends meet, then by the parts a
// hull's own pieces cover.
void GiveHullEdgesTheirCurves(const ElementList& elements, ElementList& edges,
                              const std::vector<std::vector<CKrvElement*>>& outlines)
{
    const CCurveEntries entries(elements, edges);
    if (entries.IsEmpty())
        return;
    GiveEdgesBetweenPiecesTheirCurves(entries, edges);
    GiveOutlineEdgesTheirCoveredParts(entries, outlines);
}

// Whether the curve runs from parameter a to b within `reach` of `node`:
// sampled, which is enough to tell one passage of the curve through a node
// from another that comes back to it from a loop.
bool PassesByWithin(const AcGeCurve2d& curve, double a, double b, const AcGePoint2d& node, double reach)
{
    constexpr int kSteps = 8;
    for (int k = 0; k <= kSteps; ++k)
        if (!(curve.evalPoint(a + (b - a) * k / kSteps).distanceTo(node) <= reach))
            return false;
    return true;
}

// Records of a curve and a point on it, grouped by curve (in no order
// that matters) and along x, then y, within a curve; `tie` decides
// between two at one point of one curve.
template <class Record, class Tie>
bool ByCurveThenPoint(const Record& a, const Record& b, Tie tie)
{
    if (a.m_Curve != b.m_Curve)
        return std::less<const AcGeCurve2d*>()(a.m_Curve, b.m_Curve);
    if (a.m_Point.x != b.m_Point.x)
        return a.m_Point.x < b.m_Point.x;
    if (a.m_Point.y != b.m_Point.y)
        return a.m_Point.y < b.m_Point.y;
    return tie();
}

// Two pieces of one curve that cross each other (pieces that cut across the
// wiggles of a spline do) were each cut at the crossing on the curve point
// nearest to it within its own part of the curve; where that point lay
// beyond one piece's part, the two took different parameters at one node,
// and a walk through the node would measure the curve between them twice
// or not at all.  The ends of one curve at one node on one passage of it
// take one parameter: that of the curve point nearest to the node.  The
// points that tiny pieces collapsed to, which no hull edge took up, stand
// for their pieces' parts where they lie: a piece cut between two
// crossings of pieces that lie within the tolerance of each other is gone
// into points at the node, and the ends beside it there are one passage.
// So do the pieces that went as repeats of others, at both their ends: where
// a spline turns within the tolerance of its chord, it runs out along the
// chord and back, the piece out and the piece back repeat each other, and
// the way between the ends beside them at the node is both pieces' own.
void AgreeOnCurveParams(ElementList& elements, const ElementList& collapsed, const ElementList& repeats)
{
    struct CEnd {
        const AcGeCurve2d* m_Curve;
        AcGePoint2d m_Point;
        double* m_Param;
        // The piece's parameter and point at its other end.
        const double* m_Other;
        AcGePoint2d m_OtherPoint;
    };
    struct CCollapsedPart {
        const AcGeCurve2d* m_Curve;
        AcGePoint2d m_Point;
        double m_Lower;
        double m_Upper;
    };
    std::vector<CCollapsedPart> collapsedParts;
    for (const auto& point : collapsed) {
        if (point->m_Kind != kKindPoint || !point->m_Point || !point->m_TrueCurve.IsSet() ||
            point->m_CollapsedPiece == 0)
            continue;
        collapsedParts.push_back(CCollapsedPart{point->m_TrueCurve.m_Curve.get(), *point->m_Point,
                                                std::min(point->m_CollapsedStart, point->m_CollapsedEnd),
                                                std::max(point->m_CollapsedStart, point->m_CollapsedEnd)});
    }
    for (const auto& repeat : repeats) {
        const CTrueCurve& stoodFor = repeat->m_TrueCurve;
        if (repeat->m_Kind == kKindPoint || !repeat->m_Curve || !stoodFor.IsSet())
            continue;
        const AcGeInterval range = repeat->Interval();
        const double lower = std::min(stoodFor.m_Start, stoodFor.m_End);
        const double upper = std::max(stoodFor.m_Start, stoodFor.m_End);
        for (const double param : {range.lowerBound(), range.upperBound()})
            collapsedParts.push_back(CCollapsedPart{stoodFor.m_Curve.get(), repeat->PointAtParam(param), lower, upper});
    }
    std::sort(collapsedParts.begin(), collapsedParts.end(), [](const CCollapsedPart& a, const CCollapsedPart& b) {
        return ByCurveThenPoint(
            a, b, [&] { return a.m_Lower < b.m_Lower || (a.m_Lower == b.m_Lower && a.m_Upper < b.m_Upper); });
    });
    // The collapsed parts of a curve lying within `radius` of a point.
    const auto collapsedNear = [&collapsedParts](const AcGeCurve2d* curve, const AcGePoint2d& p, double radius,
                                                 std::vector<std::pair<double, double>>& out) {
        const auto before = [](const CCollapsedPart& part, const std::pair<const AcGeCurve2d*, double>& key) {
            if (part.m_Curve != key.first)
                return std::less<const AcGeCurve2d*>()(part.m_Curve, key.first);
            return part.m_Point.x < key.second;
        };
        auto it = std::lower_bound(collapsedParts.begin(), collapsedParts.end(), std::make_pair(curve, p.x - radius),
                                   before);
        for (; it != collapsedParts.end() && it->m_Curve == curve && it->m_Point.x <= p.x + radius; ++it)
            if (it->m_Point.distanceTo(p) <= radius)
                out.emplace_back(it->m_Lower, it->m_Upper);
    };
    std::vector<CEnd> ends;
    for (auto& element : elements) {
        CTrueCurve& standsFor = element->m_TrueCurve;
        if (element->m_Kind == kKindPoint || !element->m_Curve || !standsFor.IsSet())
            continue;
        const AcGeInterval range = element->Interval();
        const AcGePoint2d start = element->PointAtParam(range.lowerBound());
        const AcGePoint2d end = element->PointAtParam(range.upperBound());
        ends.push_back(CEnd{standsFor.m_Curve.get(), start, &standsFor.m_Start, &standsFor.m_End, end});
        ends.push_back(CEnd{standsFor.m_Curve.get(), end, &standsFor.m_End, &standsFor.m_Start, start});
    }
    // Grouped by curve, and along x within a curve; the order of the curves
    // does not matter, each is settled on its own.
    std::sort(ends.begin(), ends.end(), [](const CEnd& a, const CEnd& b) {
        return ByCurveThenPoint(a, b, [&] { return *a.m_Param < *b.m_Param; });
    });
    const double near = g_fuzz.m_ElementalFuzz;
    const double reach = g_fuzz.m_MainFuzz;
    std::vector<std::uint8_t> taken(ends.size(), 0);
    std::vector<std::size_t> node;
    std::vector<double> params;
    std::vector<std::pair<double, double>> covered;
    std::vector<std::pair<double, double>> nearby;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // The ends of the curve of the end at hand: [blockBegin, blockEnd).
    std::size_t blockBegin = 0;
    std::size_t blockEnd = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (i == blockEnd) {
            blockBegin = i;
            while (blockEnd < ends.size() && ends[blockEnd].m_Curve == ends[i].m_Curve)
                ++blockEnd;
        }
        if (taken[i] != 0)
            continue;
        const CEnd& seed = ends[i];
        node.clear();
        for (std::size_t j = i; j < ends.size() && ends[j].m_Curve == seed.m_Curve &&
                                ends[j].m_Point.x <= seed.m_Point.x + near;
             ++j) {
            if (taken[j] == 0 && ends[j].m_Point.distanceTo(seed.m_Point) <= near) {
                taken[j] = 1;
                node.push_back(j);
            }
        }
        params.clear();
        for (std::size_t j : node)
            params.push_back(*ends[j].m_Param);
        std::sort(params.begin(), params.end());
        params.erase(std::unique(params.begin(), params.end()), params.end());
        if (params.size() < 2)
            continue;
        const AcGeCurve2d& curve = *seed.m_Curve;
        // The parts of a spline that the pieces at the node stand for, as
        // runs of parameters: pieces that cut across the spline's wiggles
        // cross each other where the spline strays from the node by more
        // than the tolerance, yet the parameters between theirs at the node
        // are the pieces' own.  (A circle's parts are a turn apart at its
        // seam: only the spline has them.)
        covered.clear();
        if (dynamic_cast<const AcGeNurbCurve2d*>(&curve) != nullptr) {
            for (std::size_t j : node)
                covered.emplace_back(std::min(*ends[j].m_Param, *ends[j].m_Other),
                                     std::max(*ends[j].m_Param, *ends[j].m_Other));
            collapsedNear(seed.m_Curve, seed.m_Point, near, covered);
            std::sort(covered.begin(), covered.end());
        }
        const auto reaches = [](const std::vector<std::pair<double, double>>& parts, double a, double b) {
            double reached = a;
            for (const auto& part : parts) {
                if (part.first > reached)
                    break;
                reached = std::max(reached, part.second);
            }
            return reached >= b;
        };
        const auto piecesCover = [&](double a, double b) { return reaches(covered, a, b); };
        // A piece that cuts across the wiggles of a spline may end at the
        // node far from the curve, at the curve point nearest to the node
        // within its own part, which shows no passage of the curve there:
        // the curve passes by the node at a parameter only where its point
        // lies within the reach.  Such an end and its neighbour along the
        // curve are one passage when the pieces of the curve about the node
        // cover the way between them, each piece with both its ends within
        // the reach and twice the stray of the node (pieces that cut across
        // the wiggles stray alike): the parts of the curve between the two
        // are then those pieces' own, though they pass another node on the
        // way.  Two ends at which the curve passes by the node both times,
        // and leaves it in between, are two passages: a loop of the curve
        // that comes back through the node.
        const auto nearbyCover = [&](double a, double b, double radius) {
            nearby.clear();
            const auto blockFirst = ends.begin() + static_cast<std::ptrdiff_t>(blockBegin);
            const auto blockLast = ends.begin() + static_cast<std::ptrdiff_t>(blockEnd);
            auto it = std::lower_bound(blockFirst, blockLast, seed.m_Point.x - radius,
                                       [](const CEnd& end, double x) { return end.m_Point.x < x; });
            for (; it != blockLast && it->m_Point.x <= seed.m_Point.x + radius; ++it) {
                if (it->m_Point.distanceTo(seed.m_Point) <= radius &&
                    it->m_OtherPoint.distanceTo(seed.m_Point) <= radius)
                    nearby.emplace_back(std::min(*it->m_Param, *it->m_Other), std::max(*it->m_Param, *it->m_Other));
            }
            collapsedNear(seed.m_Curve, seed.m_Point, radius, nearby);
            std::sort(nearby.begin(), nearby.end());
            return reaches(nearby, a, b);
        };
        // Whether ends of parameters a and b, one of them straying, are one
        // passage along the way from a to b, or through the seam from a to
        // the curve's upper parameter and from its lower one to b.
        const auto strayPassage = [&](double a, double b, bool throughSeam, double upper, double lower) {
            if (covered.empty())
                return false;
            const double stray =
                std::max(curve.evalPoint(a).distanceTo(seed.m_Point), curve.evalPoint(b).distanceTo(seed.m_Point));
            if (!(stray > reach))
                return false;
            const double radius = reach + 2.0 * stray;
            if (!throughSeam)
                return nearbyCover(a, b, radius);
            return nearbyCover(a, upper, radius) && nearbyCover(lower, b, radius);
        };
        // Runs of parameters, each one passage of the curve by the node.
        runs.clear();
        for (std::size_t first = 0; first < params.size();) {
            std::size_t last = first;
            while (last + 1 < params.size() &&
                   (piecesCover(params[last], params[last + 1]) ||
                    PassesByWithin(curve, params[last], params[last + 1], seed.m_Point, reach) ||
                    strayPassage(params[last], params[last + 1], false, 0.0, 0.0)))
                ++last;
            runs.emplace_back(first, last);
            first = last + 1;
        }
        const auto settle = [&](std::size_t first, std::size_t last, double value) {
            for (std::size_t j : node)
                if (*ends[j].m_Param >= params[first] && *ends[j].m_Param <= params[last])
                    *ends[j].m_Param = value;
        };
        // A closed spline's last run and first run are one passage when the
        // pieces cover the way between them through the seam: the upper one
        // takes the seam's upper parameter and the lower its lower, one point.
        if (runs.size() >= 2 && covered.size() != 0) {
            const auto* spline = static_cast<const AcGeNurbCurve2d*>(&curve);
            AcGeInterval interval;
            spline->getInterval(interval);
            const double lower = interval.lowerBound();
            const double upper = interval.upperBound();
            if (spline->startPoint().distanceTo(spline->endPoint()) <= near &&
                ((piecesCover(params.back(), upper) && piecesCover(lower, params.front())) ||
                 strayPassage(params.back(), params.front(), true, upper, lower))) {
                settle(runs.back().first, runs.back().second, upper);
                settle(runs.front().first, runs.front().second, lower);
                runs.pop_back();
                runs.erase(runs.begin());
            }
        }
        for (const auto& run : runs) {
            if (run.second == run.first)
                continue;
            double best = params[run.first];
            double nearest = curve.evalPoint(best).distanceTo(seed.m_Point);
            for (std::size_t k = run.first + 1; k <= run.second; ++k) {
                const double distance = curve.evalPoint(params[k]).distanceTo(seed.m_Point);
                if (distance < nearest) {
                    best = params[k];
                    nearest = distance;
                }
            }
            settle(run.first, run.second, best);
        }
        PollAbort();
    }
}

}  // namespace

int SeparateClosedElements(ElementList& elements, ElementList& closed)
{
    for (auto it = elements.begin(); it != elements.end();) {
        const auto next = std::next(it);
        if ((*it)->m_Curve && IsClosedElement(**it))
            closed.splice(closed.end(), elements, it);
        it = next;
    }
    return kKrvDone;
}

int RemoveDuplicateClosedElements(ElementList& closed)
{
    std::vector<ElementPos> owners;
    std::vector<CGridItem> items;
    for (auto it = closed.begin(); it != closed.end(); ++it) {
        if (!(*it)->m_Curve || !IsClosedElement(**it))
            continue;
        std::vector<AcGePoint2d> points;
        (*it)->SamplePointsByCount(kClosedSamples, points);
        if (!points.empty())
            points.pop_back();
        for (const AcGePoint2d& p : points) {
            items.push_back(CGridItem{p, owners.size()});
            owners.push_back(it);
        }
    }
    if (items.empty())
        return kKrvDone;
    std::set<ElementPos, ElementNumberLess> removal;
    {
        CPointGrid grid(items, g_gridMargin);
        std::vector<CGridItem*> near;
        std::size_t i = 0;
        while (i < items.size()) {
            const ElementPos element = owners[PayloadIndex(items[i])];
            std::size_t end = i;
            while (end < items.size() && owners[PayloadIndex(items[end])] == element)
                ++end;
            if (removal.count(element) == 0) {
                // Only the curves met near a sample can be met near all.
                std::map<ElementPos, int, ElementNumberLess> hits;
                for (std::size_t k = i; k < end; ++k) {
                    grid.QueryNear(k, g_fuzz.m_ElementalFuzz, near);
                    for (CGridItem* item : near) {
                        const ElementPos other = owners[PayloadIndex(*item)];
                        if (other != element)
                            ++hits[other];
                    }
                }
                const int samples = static_cast<int>(end - i);
                for (const auto& hit : hits)
                    if (hit.second == samples)
                        removal.insert(hit.first);
            }
            i = end;
            PollAbort();
        }
    }
    for (const ElementPos& element : removal)
        closed.erase(element);
    return kKrvDone;
}

namespace {

// A chord that stands for a curve and goes as a copy of a line that stays
// (a hull edge along it) leaves the curve to that line, so that the region
// still measures the curve.
void TakeOverTrueCurve(CKrvElement& kept, const CKrvElement& removed, bool reversed)
{
    if (kept.m_Kind != kKindLine || kept.m_TrueCurve.IsSet() || !removed.m_TrueCurve.IsSet())
        return;
    kept.m_TrueCurve = removed.m_TrueCurve;
    if (reversed)
        std::swap(kept.m_TrueCurve.m_Start, kept.m_TrueCurve.m_End);
}

}  // namespace

int RemoveRedundantElements(ElementList& elements, double tolerance, ElementList* repeats)
{
    struct CRedundancy {
        ElementPos m_Element;
        std::uint8_t m_Removed;
    };
    std::vector<CRedundancy> entries;
    std::vector<CGridItem> items;
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        if ((*it)->m_Kind == kKindPoint)
            continue;
        items.push_back(CGridItem{(*it)->MidPoint(), entries.size()});
        entries.push_back(CRedundancy{it, 0});
    }
    TraceSize("\nInitial Redundant Size1: %d ", elements.size());
    if (items.empty())
        return 0;
    {
        const std::vector<std::size_t> payloads = IndexPayloads(items);
        CPointGrid grid(items, g_gridMargin);
        std::vector<CGridItem*> near;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const CRedundancy& visiting = entries[payloads[i]];
            if (visiting.m_Removed != 0)
                continue;
            grid.QueryNear(i, tolerance, near);
            // Mid points rarely meet: the ends are read once one does.
            bool endsRead = false;
            AcGePoint2d start;
            AcGePoint2d end;
            for (CGridItem* item : near) {
                CRedundancy& other = entries[payloads[grid.PlaceOf(item)]];
                if (other.m_Element == visiting.m_Element)
                    continue;
                if (!endsRead) {
                    const AcGePoint3d s = (*visiting.m_Element)->EndPoint(0);
                    const AcGePoint3d e = (*visiting.m_Element)->EndPoint(1);
                    start.set(s.x, s.y);
                    end.set(e.x, e.y);
                    endsRead = true;
                }
                const AcGePoint3d os = (*other.m_Element)->EndPoint(0);
                const AcGePoint3d oe = (*other.m_Element)->EndPoint(1);
                AcGePoint2d nearer(os.x, os.y);
                AcGePoint2d farther(oe.x, oe.y);
                const bool reversed = farther.distanceTo(start) < nearer.distanceTo(start);
                if (reversed)
                    std::swap(nearer, farther);
                if (nearer.distanceTo(start) < tolerance && farther.distanceTo(end) < tolerance) {
                    other.m_Removed = 1;
                    TakeOverTrueCurve(**visiting.m_Element, **other.m_Element, reversed);
                }
            }
            PollAbort();
        }
    }
    int removed = 0;
    for (const CRedundancy& entry : entries) {
        if (entry.m_Removed == 0)
            continue;
        if (repeats != nullptr && (*entry.m_Element)->m_TrueCurve.IsSet())
            repeats->splice(repeats->end(), elements, entry.m_Element);
        else
            elements.erase(entry.m_Element);
        ++removed;
    }
    return removed;
}

int SnapEndPoints(std::vector<CEndPointEntry>& entries)
{
    if (entries.size() < 2)
        return kKrvDone;
    std::vector<CGridItem> items;
    // Whether each entry is a point element's, read once in list order:
    // every end meets the ends of the elements that share its node.
    std::vector<std::uint8_t> isPoint;
    items.reserve(entries.size());
    isPoint.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        items.push_back(CGridItem{entries[i].m_Point, i});
        isPoint.push_back((*entries[i].m_Element)->m_Kind == kKindPoint ? 1 : 0);
    }
    const std::vector<std::size_t> payloads = IndexPayloads(items);
    CPointGrid grid(items, g_gridMargin);
    std::vector<CGridItem*> near;
    int pointsMarked = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t v = payloads[i];
        CEndPointEntry& visiting = entries[v];
        if (visiting.m_Marked != 0)
            continue;
        const bool visitingIsPoint = isPoint[v] != 0;
        grid.QueryNear(i, g_fuzz.m_ElementalFuzz, near);
        for (CGridItem* item : near) {
            const std::size_t h = payloads[grid.PlaceOf(item)];
            CEndPointEntry& hit = entries[h];
            if (hit.m_Element == visiting.m_Element)
                continue;
            const bool hitIsPoint = isPoint[h] != 0;
            if (!visitingIsPoint) {
                if (hitIsPoint || hit.m_Point.distanceTo(visiting.m_Point) < g_fuzz.m_SubFuzz)
                    hit.m_Marked = 1;
            } else if (hitIsPoint && hit.m_Marked == 0) {
                hit.m_Marked = 1;
                ++pointsMarked;
            }
        }
        PollAbort();
    }
    TraceSize("\nRedundant Counter: %d ", static_cast<std::size_t>(pointsMarked));
    return kKrvDone;
}

int RunHullStage(ElementList& elements)
{
    if (elements.empty())
        return kKrvFailed;
    TraceSize("\nSize S-8: %d ", elements.size());
    ElementList points;
    MoveElementsOfKind(elements, kKindPoint, points);
    TraceSize("\nSize S-9: %d ", elements.size());
    ElementList repeats;
    RemoveRedundantElements(elements, g_fuzz.m_SubFuzz, &repeats);
    TraceSize("\nSize S-10: %d ", elements.size());
    elements.splice(elements.end(), points);
    TraceSize("\nSize S-10+: %d ", elements.size());

    ClearThreadHulls();
    ElementList bridges;
    try {
        std::vector<CEndPointEntry> entries;
        CollectEndPoints(elements, entries);
        SnapEndPoints(entries);
        TraceSize("\nTmpFixPointArray1: %d ", entries.size());
        std::vector<CKrvConvexHull*> hulls;
        BuildHulls(entries, hulls);
        if (!hulls.empty()) {
            DropMergedHulls(hulls);
            for (CKrvConvexHull* hull : hulls)
                RemoveSmallHoles(*hull, g_fuzz.m_MainFuzz + g_fuzz.m_ElementalFuzz);
            ElementSplitMap splitMap;
            BridgeHullGaps(hulls, elements, bridges, splitMap);
            SplitWhereBridged(elements, splitMap, bridges);
            std::vector<std::vector<CKrvElement*>> outlines;
            for (CKrvConvexHull* hull : hulls) {
                ElementList outline;
                EmitHullEdges(*hull, outline);
                outlines.emplace_back();
                for (const auto& edge : outline)
                    outlines.back().push_back(edge.get());
                bridges.splice(bridges.end(), outline);
            }
            GiveHullEdgesTheirCurves(elements, bridges, outlines);
        }
        ClearThreadHulls();
        MergeNewElements(elements, bridges, repeats);
    } catch (const krv_exception&) {
        ClearThreadHulls();
        throw;
    }
    ElementList dropped;
    MoveElementsOfKind(elements, kKindPoint, dropped);
    RemoveShortElements(elements);
    AgreeOnCurveParams(elements, dropped, repeats);
    return kKrvDone;
}
