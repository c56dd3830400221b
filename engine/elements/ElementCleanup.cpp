#include "engine/elements/ElementCleanup.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CPointGrid.h"
#include "engine/elements/ElementSplit.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/OverlappingArcs.h"
#include "engine/elements/OverlappingLines.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"

namespace {

void TraceSize(const char* format, const ElementList& list)
{
    if (g_debugTrace)
        WriteDebugText((boost::format(format) % list.size()).str());
}

struct CoincidentEntry {
    ElementPos m_Position;
    short m_Tag;
    bool m_Marked;
};

}  // namespace

int SimplifyElementList(ElementList& list)
{
    try {
        RemoveInvalidElements(list);
        TraceSize("\nSize S-1: %d ", list);
        CollapseTinyElements(list);
        TraceSize("\nSize S-3: %d ", list);
        RemoveCoincidentPoints(list);
        TraceSize("\nSize S-4: %d ", list);
        FlattenNearlyStraightArcs(list);
        // Copies of one curve meet along their whole length: n copies would
        // give the split n squared pairs to cut and nothing to find.
        RemoveRepeatedElements(list);
        // And lines or arcs that overlap along one line or circle, k of them
        // over one stretch k squared.
        MergeOverlappingLines(list);
        MergeOverlappingArcs(list);
        SplitAtIntersections(list);
        TraceSize("\nSize S-5: %d ", list);
        SplitElementsAtLeftmost(list);
        TraceSize("\nSize S-6: %d ", list);
        CollapseTinyElements(list);
        TraceSize("\nSize S-7: %d ", list);
    } catch (const krv_exception& e) {
        if (IsAbort(e))
            throw;
    }
    return kKrvDone;
}

namespace {

bool SamePoint(const AcGePoint2d& a, const AcGePoint2d& b)
{
    return a.distanceTo(b) <= g_fuzz.m_ElementalFuzz;
}

bool SamePoint(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return SamePoint(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y));
}

bool MayRepeat(const CKrvElement& element)
{
    switch (element.m_Kind) {
    case kKindLine:
    case kKindArc:
        return element.m_Curve != nullptr;
    // Their centres are read from the curve.
    case kKindEllipse:
        return element.m_Curve && element.m_Curve->type() == AcGe::kEllipArc2d;
    case kKindCircle:
        return element.m_Curve && element.m_Curve->type() == AcGe::kCircArc2d;
    default:
        return false;
    }
}

// A circle, or an ellipse that closes: where it starts says nothing of it.
bool IsRing(const CKrvElement& element)
{
    return element.m_Kind == kKindCircle || (element.m_Kind == kKindEllipse && element.m_Curve->isClosed(g_exactTol));
}

AcGePoint2d RingCentre(const CKrvElement& element)
{
    if (element.m_Kind == kKindCircle)
        return static_cast<const AcGeCircArc2d&>(*element.m_Curve).center();
    return static_cast<const AcGeEllipArc2d&>(*element.m_Curve).center();
}

// The point at a share of the element's parameter range.
AcGePoint2d PointAtShare(const CKrvElement& element, double share)
{
    const AcGeInterval interval = element.Interval();
    return element.m_Curve->evalPoint(interval.lowerBound() + share * interval.length());
}

// Two elliptical arcs with the same ends that also pass through the same
// points at every eighth of their ranges, one of them read backwards when
// it runs the other way: five points fix a conic.
bool SameArcPoints(const CKrvElement& a, const CKrvElement& b, bool backwards)
{
    for (int k = 1; k < 8; ++k) {
        const double share = k / 8.0;
        if (!SamePoint(PointAtShare(a, share), PointAtShare(b, backwards ? 1.0 - share : share)))
            return false;
    }
    return true;
}

// Every eighth of the ring a on the ring b.  The two share their centre,
// and a conic about a given centre is fixed by three of its points none
// of which is opposite another: the eighths are four pairs of opposite
// points, and any three pairs fix b.
bool RingOnRing(const CKrvElement& a, const CKrvElement& b)
{
    for (int k = 0; k < 8; ++k) {
        const AcGePoint2d p = PointAtShare(a, k / 8.0);
        if (!SamePoint(p, b.m_Curve->closestPointTo(p)))
            return false;
    }
    return true;
}

// A line is fixed by its ends; an arc by its ends and midpoint (two arcs
// of one circle between the same ends differ in their midpoints); a
// circle or closed ellipse by its centre and its points, wherever it
// starts, and one may repeat the other.
bool RepeatsCurve(const CKrvElement& a, const CKrvElement& b)
{
    if (!MayRepeat(a) || !MayRepeat(b))
        return false;
    if (IsRing(a) || IsRing(b)) {
        if (!IsRing(a) || !IsRing(b) || !SamePoint(RingCentre(a), RingCentre(b)))
            return false;
        if (a.m_Kind == kKindCircle && b.m_Kind == kKindCircle)
            return std::fabs(static_cast<const AcGeCircArc2d&>(*a.m_Curve).radius() -
                             static_cast<const AcGeCircArc2d&>(*b.m_Curve).radius()) <= g_fuzz.m_ElementalFuzz;
        return RingOnRing(a, b) && RingOnRing(b, a);
    }
    if (a.m_Kind != b.m_Kind)
        return false;
    const AcGePoint3d a0 = a.EndPoint(0);
    const AcGePoint3d a1 = a.EndPoint(1);
    const AcGePoint3d b0 = b.EndPoint(0);
    const AcGePoint3d b1 = b.EndPoint(1);
    const bool forwards = SamePoint(a0, b0) && SamePoint(a1, b1);
    const bool backwards = SamePoint(a0, b1) && SamePoint(a1, b0);
    if (!forwards && !backwards)
        return false;
    if (a.m_Kind == kKindLine)
        return true;
    if (a.m_Kind == kKindEllipse)
        return (forwards && SameArcPoints(a, b, false)) || (backwards && SameArcPoints(a, b, true));
    return SamePoint(a.MidPoint(), b.MidPoint());
}

// Where a copy is looked for: a ring's centre, the ends of the others (a
// copy may run either way round).
void AddRepeatKeys(const CKrvElement& element, std::size_t position, std::vector<CGridItem>& items)
{
    if (IsRing(element)) {
        items.push_back(CGridItem{RingCentre(element), position});
        return;
    }
    const AcGePoint3d start = element.EndPoint(0);
    items.push_back(CGridItem{AcGePoint2d(start.x, start.y), position});
    const AcGePoint3d end = element.EndPoint(1);
    items.push_back(CGridItem{AcGePoint2d(end.x, end.y), position});
}

}  // namespace

int RemoveRepeatedElements(ElementList& list)
{
    std::vector<ElementPos> positions;
    std::vector<CGridItem> items;
    // The first key of each element, which its own query starts from.
    std::vector<std::size_t> firstKey;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const CKrvElement& element = **it;
        if (!MayRepeat(element))
            continue;
        firstKey.push_back(items.size());
        AddRepeatKeys(element, positions.size(), items);
        positions.push_back(it);
    }
    if (positions.size() < 2)
        return 0;
    std::vector<bool> repeated(positions.size(), false);
    {
        CPointGrid grid(items, g_gridMargin);
        std::vector<CGridItem*> found;
        // A copy found is marked and asks nothing itself, so n copies of one
        // curve cost one query over them.
        for (std::size_t i = 0; i < positions.size(); ++i) {
            if (repeated[i])
                continue;
            PollAbort();
            grid.QueryNear(firstKey[i], g_fuzz.m_ElementalFuzz, found);
            for (CGridItem* item : found) {
                const std::size_t j = item->m_Payload;
                if (j != i && !repeated[j] && RepeatsCurve(**positions[i], **positions[j]))
                    repeated[j] = true;
            }
        }
    }
    int removed = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (repeated[i]) {
            list.erase(positions[i]);
            ++removed;
        }
    }
    return removed;
}

int RemoveInvalidElements(ElementList& list)
{
    if (list.empty())
        return kKrvFailed;
    for (auto it = list.begin(); it != list.end();) {
        const CKrvElement& element = **it;
        // An element with neither curve nor point (a failed conversion, a
        // class no rule knows) has nothing to stand for and goes too.
        const bool empty = !element.m_Curve && !element.m_Point;
        if (element.m_Invalid || empty)
            it = list.erase(it);
        else
            ++it;
        PollAbort();
    }
    return kKrvDone;
}

namespace {

// The curve that the points of a collapsed element lie on, so that a hull
// edge drawn between two of them can still measure the curve: the curve the
// element stands for, or the element's own unless it is a line.
CTrueCurve CurveOfCollapsed(const CKrvElement& element)
{
    if (element.m_TrueCurve.IsSet() || !element.m_Curve || element.m_Kind == kKindLine ||
        element.m_Kind == kKindPoint)
        return element.m_TrueCurve;
    CTrueCurve curve;
    curve.m_Curve = std::shared_ptr<const AcGeCurve2d>(static_cast<AcGeCurve2d*>(element.m_Curve->copy()));
    const AcGeInterval interval = element.Interval();
    curve.m_Start = interval.lowerBound();
    curve.m_End = interval.upperBound();
    return curve;
}

// The parameters on `curve` of the points a tiny element collapses to.  The
// element's ends take the ends of its part of the curve exactly, the
// parameters the pieces beside it end on; a point between takes the nearest
// curve point, in order along the element.
void CollapsedParams(const CKrvElement& element, const CTrueCurve& curve, const std::vector<AcGePoint2d>& points,
                     std::vector<double>& params)
{
    params.clear();
    if (element.m_Kind == kKindPoint || !element.m_Curve) {
        for (const AcGePoint2d& p : points)
            params.push_back(curve.ParamNearest(p));
        return;
    }
    const AcGeInterval interval = element.Interval();
    const AcGePoint2d start = element.PointAtParam(interval.lowerBound());
    const AcGePoint2d end = element.PointAtParam(interval.upperBound());
    for (const AcGePoint2d& p : points) {
        if (p == start)
            params.push_back(curve.m_Start);
        else if (p == end)
            params.push_back(curve.m_End);
        else
            params.push_back(curve.ParamNearest(p));
    }
    // Points sampled from start to end: on a curve that wiggles between
    // them the nearest points need not follow the element's order.
    if (points.size() > 2 && points.front() == start && points.back() == end) {
        const bool rising = curve.m_End >= curve.m_Start;
        for (std::size_t i = 1; i + 1 < params.size(); ++i)
            params[i] = rising ? std::min(std::max(params[i], params[i - 1]), curve.m_End)
                               : std::max(std::min(params[i], params[i - 1]), curve.m_End);
    }
}

std::uint32_t NextCollapsedPiece()
{
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t number = ++counter;
    while (number == 0)
        number = ++counter;
    return number;
}

}  // namespace

int CollapseTinyElements(ElementList& list)
{
    ElementList made;
    int created = 0;
    try {
        std::vector<AcGePoint2d> points;
        std::vector<double> params;
        for (auto it = list.begin(); it != list.end();) {
            (*it)->CollapsePoints(points);
            if (points.empty()) {
                ++it;
            } else {
                const CTrueCurve curve = CurveOfCollapsed(**it);
                // A point collapses to itself and stays one of its piece's.
                std::uint32_t piece = (*it)->m_CollapsedPiece;
                double pieceStart = (*it)->m_CollapsedStart;
                double pieceEnd = (*it)->m_CollapsedEnd;
                if (curve.IsSet()) {
                    CollapsedParams(**it, curve, points, params);
                    if ((*it)->m_Kind != kKindPoint) {
                        piece = NextCollapsedPiece();
                        pieceStart = curve.m_Start;
                        pieceEnd = curve.m_End;
                    }
                }
                it = list.erase(it);
                for (std::size_t i = 0; i < points.size(); ++i) {
                    made.push_back(CKrvElement::FromPoint(points[i]));
                    if (curve.IsSet()) {
                        CTrueCurve& at = made.back()->m_TrueCurve;
                        at.m_Curve = curve.m_Curve;
                        at.m_Start = params[i];
                        at.m_End = params[i];
                        made.back()->m_CollapsedPiece = piece;
                        made.back()->m_CollapsedStart = pieceStart;
                        made.back()->m_CollapsedEnd = pieceEnd;
                    }
                    ++created;
                }
            }
            PollAbort();
        }
    } catch (const krv_exception& e) {
        if (IsAbort(e)) {
            DestroyElementList(made);
            DestroyElementList(list);
            throw;
        }
    }
    RemoveInvalidElements(made);
    list.splice(list.end(), made);
    return created;
}

int FindCoincidentPoints(ElementList& list, double radius, CoincidentPointSet& result)
{
    ElementList points;
    MoveElementsOfKind(list, kKindPoint, points);
    list.splice(list.end(), points);

    std::vector<CoincidentEntry> entries;
    std::vector<CGridItem> items;
    std::deque<AcGePoint2d> ends;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const CKrvElement& element = **it;
        if (element.m_Kind == kKindPoint) {
            if (element.m_Point) {
                entries.push_back(CoincidentEntry{it, kPointElementTag, false});
                items.push_back(CGridItem{*element.m_Point, entries.size() - 1});
            }
        } else if (element.m_Kind != kKindCircle && element.m_Curve) {
            element.EndPoints(ends);
            if (ends.size() == 2) {
                entries.push_back(CoincidentEntry{it, kStartPointTag, false});
                items.push_back(CGridItem{ends.front(), entries.size() - 1});
                entries.push_back(CoincidentEntry{it, kEndPointTag, false});
                items.push_back(CGridItem{ends.back(), entries.size() - 1});
            }
        }
    }
    if (entries.empty())
        return kKrvDone;
    CPointGrid grid(items, g_gridMargin);
    std::vector<CGridItem*> found;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PollAbort();
        // A marked entry marks no others: the first entry of a cluster in
        // scan order survives, so a curve's end wins over a point element.
        if (entries[i].m_Marked)
            continue;
        grid.QueryNear(i, radius, found);
        for (CGridItem* item : found) {
            CoincidentEntry& other = entries[item->m_Payload];
            if (other.m_Position != entries[i].m_Position)
                other.m_Marked = true;
        }
    }
    for (const CoincidentEntry& entry : entries) {
        if (entry.m_Marked)
            result.emplace(entry.m_Position, entry.m_Tag);
    }
    return kKrvDone;
}

int RemoveCoincidentPoints(ElementList& list)
{
    try {
        CoincidentPointSet coincident;
        FindCoincidentPoints(list, 3.0 * g_fuzz.m_ElementalFuzz, coincident);
        for (const auto& entry : coincident) {
            // Curve ends are in the set as well but must stay. A point element has a single entry,
            // so erasing it leaves no later entry with a dead position.
            if ((*entry.first)->m_Kind == kKindPoint)
                list.erase(entry.first);
            PollAbort();
        }
    } catch (const krv_exception& e) {
        if (IsAbort(e)) {
            DestroyElementList(list);
            throw;
        }
    }
    return kKrvDone;
}

int FlattenNearlyStraightArcs(ElementList& list)
{
    for (auto& element : list) {
        PollAbort();
        if (element->m_Kind != kKindArc || !element->m_Curve)
            continue;
        const AcGeInterval interval = element->Interval();
        const AcGePoint2d start = element->m_Curve->evalPoint(interval.lowerBound());
        const AcGePoint2d end = element->m_Curve->evalPoint(interval.upperBound());
        const AcGePoint2d mid = element->m_Curve->evalPoint((interval.lowerBound() + interval.upperBound()) * 0.5);
        if (DistanceToSegment(start, end, mid) > g_fuzz.m_SubFuzz)
            continue;
        auto line = std::make_unique<CKrvElement>();
        line->SetFromPoints({start, end});
        line->UpdateBoundingBox();
        CurveLengthAndParamTol(line->m_Curve.get(), line->m_Length, line->m_ParamTol);
        // The chord joins the regions as a line, but measures as the arc
        // (or as what the arc itself stood for).
        if (element->m_TrueCurve.IsSet()) {
            line->m_TrueCurve = element->m_TrueCurve;
        } else {
            line->m_TrueCurve.m_Curve = std::shared_ptr<const AcGeCurve2d>(element->m_Curve.release());
            line->m_TrueCurve.m_Start = interval.lowerBound();
            line->m_TrueCurve.m_End = interval.upperBound();
        }
        element = std::move(line);
    }
    return kKrvDone;
}

int SplitElementsAtLeftmost(ElementList& list)
{
    ElementList pieces;
    try {
        for (auto it = list.begin(); it != list.end();) {
            // A true result means the pieces stand in for the element, so the original must go or
            // it would be there twice.
            if ((*it)->SplitAtLeftmost(pieces))
                it = list.erase(it);
            else
                ++it;
            PollAbort();
        }
    } catch (const krv_exception& e) {
        if (IsAbort(e)) {
            DestroyElementList(pieces);
            throw;
        }
    }
    RemoveInvalidElements(pieces);
    list.splice(list.end(), pieces);
    return kKrvDone;
}

int MoveElementsOfKind(ElementList& source, std::int16_t kind, ElementList& target)
{
    if (source.empty())
        return kKrvFailed;
    for (auto it = source.begin(); it != source.end();) {
        // Fetched before the splice, after which the iterator belongs to target and stepping on
        // from it would walk the wrong list. Splicing moves the nodes without copying and keeps
        // their order.
        const auto next = std::next(it);
        if ((*it)->m_Kind == kind)
            target.splice(target.end(), source, it);
        it = next;
    }
    return kKrvDone;
}

int DestroyElementList(ElementList& list)
{
    list.clear();
    return kKrvDone;
}
