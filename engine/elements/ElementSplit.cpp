#include "engine/elements/ElementSplit.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <iterator>
#include <vector>

#include <boost/format.hpp>
#include <boost/geometry.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <boost/thread/lock_guard.hpp>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CCircleHubs.h"
#include "engine/elements/CCrossingHubs.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/CPointGrid.h"
#include "engine/elements/ElementCleanup.h"
#include "engine/elements/ElementDiscretisation.h"
#include "engine/elements/EngineThreads.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/HostCurveMutex.h"
#include "engine/elements/PlaneGeometry.h"
#include "engine/elements/SegmentIndex.h"
#include "host/database/AcDbCurve.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

// The banded index of one split, with what the passes need beside it: the
// elements of each band, the segments of each element, and one tree of all
// segments.  The pair pass meets the elements band by band and takes each
// out of the index once its pairs are done; the rank of an element is its
// place in that order, so that a query of the one tree, keeping the hits of
// higher rank, finds what the banded trees would still hold, without a
// query per band.  The slack of an element is how far its curve may lie
// from its segments (SegmentSlack); the largest is what a query must allow
// for the segments it meets.
struct SplitIndex {
    std::deque<ElementPos> m_Positions;
    std::vector<std::vector<std::size_t>> m_BandElements;
    std::vector<std::vector<SegmentValue>> m_SegmentsOf;
    SegmentTree m_All;
    std::vector<std::size_t> m_Rank;
    std::vector<double> m_Slack;
    std::vector<char> m_SlackKnown;
    double m_MaxSlack = 0.0;

    // A const index still gives out changeable elements: the passes add split parameters through
    // it but leave the geometry alone, so the trees keep matching.
    CKrvElement& Element(std::size_t reference) const { return **m_Positions[reference]; }
};

// The distance within which a pair's curves can still give ProcessPair
// anything: the closest points of closed curves and an end on the other
// curve are taken within m_MainFuzz, crossings within the host's point
// tolerance; m_ElementalFuzz on top for rounding.
double PairGap()
{
    return std::max(g_fuzz.m_MainFuzz, 4.0 * AcGeContext::gTol.equalPoint()) + g_fuzz.m_ElementalFuzz;
}

// The slack given to a curve whose segments SegmentSlack cannot bound (a
// spline's thinned chain): what the pair pass always allowed, two
// tolerances and a sampling step in all, less the gap.
double UnknownSlack()
{
    const double reach = 2.0 * g_fuzz.m_MainFuzz + g_fuzz.m_DivCurveLength + g_fuzz.m_ElementalFuzz;
    return std::max(0.0, reach - PairGap());
}

void BuildSplitIndex(ElementList& list, SplitIndex& index)
{
    // The bands need no trees of their own: the one tree of all segments
    // and the ranks stand for them.
    SegmentBandList bands;
    BuildSegmentBands(list, bands, index.m_Positions);
    index.m_SegmentsOf.resize(index.m_Positions.size());
    for (const std::vector<SegmentValue>& segments : bands) {
        std::vector<std::size_t> band;
        for (const SegmentValue& value : segments) {
            if (index.m_SegmentsOf[value.second].empty())
                band.push_back(value.second);
            index.m_SegmentsOf[value.second].push_back(value);
        }
        std::sort(band.begin(), band.end());
        index.m_BandElements.push_back(std::move(band));
    }
    if (g_debugTrace) {
        WriteDebugText((boost::format("\nSize i-2: %d ") % list.size()).str());
        WriteDebugText((boost::format("\nMainTreeList: <%d>") % bands.size()).str());
        for (const std::vector<SegmentValue>& segments : bands)
            WriteDebugText((boost::format("\n-- Tree Size: <%d>") % segments.size()).str());
    }
    SegmentBandList().swap(bands);
    const double unknown = UnknownSlack();
    index.m_Slack.assign(index.m_Positions.size(), unknown);
    index.m_SlackKnown.assign(index.m_Positions.size(), 0);
    index.m_MaxSlack = 0.0;
    for (std::size_t reference = 0; reference < index.m_Positions.size(); ++reference) {
        if (index.m_SegmentsOf[reference].empty())
            continue;
        const double slack = SegmentSlack(index.Element(reference), index.m_SegmentsOf[reference], unknown);
        index.m_Slack[reference] = slack;
        index.m_SlackKnown[reference] = slack < unknown ? 1 : 0;
        index.m_MaxSlack = std::max(index.m_MaxSlack, slack);
    }
    index.m_Rank.assign(index.m_Positions.size(), 0);
    std::size_t rank = 0;
    for (const std::vector<std::size_t>& band : index.m_BandElements) {
        for (std::size_t reference : band)
            index.m_Rank[reference] = rank++;
    }
    std::size_t total = 0;
    for (const std::vector<SegmentValue>& segments : index.m_SegmentsOf)
        total += segments.size();
    std::vector<SegmentValue> all;
    all.reserve(total);
    for (const std::vector<SegmentValue>& segments : index.m_SegmentsOf)
        all.insert(all.end(), segments.begin(), segments.end());
    index.m_All = SegmentTree(all.begin(), all.end());
}

// Leaves the distinct element references of the hits, in element-number
// order.
void SortByNumber(const SplitIndex& index, std::vector<std::size_t>& references)
{
    std::sort(references.begin(), references.end());
    references.erase(std::unique(references.begin(), references.end()), references.end());
    std::stable_sort(references.begin(), references.end(), [&index](std::size_t a, std::size_t b) {
        return ElementNumberLess()(&index.Element(a), &index.Element(b));
    });
}

std::vector<std::size_t> CandidatesByNumber(const SplitIndex& index, std::vector<std::size_t> references)
{
    SortByNumber(index, references);
    return references;
}

// The references of the segments near enough to the point for their
// curves to come within m_MainFuzz of it: within the gap and their
// element's slack.
std::vector<std::size_t> SegmentsAround(const SplitIndex& index, const AcGePoint2d& point)
{
    const double gap = PairGap();
    const GeoBox box = GrownBox(point, point, gap + index.m_MaxSlack);
    const GeoPoint at(point.x, point.y);
    std::vector<std::size_t> references;
    index.m_All.query(bgi::intersects(box), boost::make_function_output_iterator([&](const SegmentValue& v) {
                          if (bg::distance(at, v.first) <= gap + index.m_Slack[v.second])
                              references.push_back(v.second);
                      }));
    return references;
}

// The result is only a list of candidates found by box and segment; RecordIfNear then measures the
// distance to the element itself.
std::vector<std::size_t> QueryAround(const SplitIndex& index, const AcGePoint2d& point)
{
    return CandidatesByNumber(index, SegmentsAround(index, point));
}

// The split parameters and crossings one pair gives, gathered while the
// elements are only read and applied afterwards in the pass's own order.
struct CPairOutcome {
    std::vector<std::pair<CKrvElement*, double>> m_Params;
    std::vector<CIntersectionRecord> m_Records;
    CEngineWarnings::Kept m_Warnings;
    // The line's crossings with lines, or the circle's with circles, kept
    // until the window's hubs are noted.
    std::vector<CLineCrossing> m_LineCrossings;
    std::vector<CCircleCrossing> m_CircleCrossings;
    // What ended the element's pairs early, rethrown once what came before
    // it is applied, as a single thread would have stopped there.
    std::exception_ptr m_Failure;

    void Apply(std::vector<CIntersectionRecord>& records)
    {
        CEngineWarnings::Replay(m_Warnings);
        for (const auto& param : m_Params)
            param.first->m_SplitParams.insert(param.second);
        for (CIntersectionRecord& record : m_Records)
            records.push_back(std::move(record));
        m_Params.clear();
        m_Records.clear();
    }
};

// The parameter of the element's nearest point: the one the search
// returned, else the host curve's, else the 2D curve's when the point is on
// it.
void NoteNearestParam(CKrvElement& element, const CNearestPoint& nearest, CPairOutcome& outcome)
{
    if (nearest.m_Param) {
        outcome.m_Params.emplace_back(&element, *nearest.m_Param);
        return;
    }
    if (const AcDbCurve* curve = element.SourceCurve()) {
        double param = 0.0;
        if (curve->getParamAtPoint(AcGePoint3d(nearest.m_Point.x, nearest.m_Point.y, 0.0), param) == Acad::eOk)
            outcome.m_Params.emplace_back(&element, param);
        return;
    }
    if (element.m_Curve && element.m_Curve->isOn(nearest.m_Point, g_engineTol))
        outcome.m_Params.emplace_back(&element, element.m_Curve->paramOf(nearest.m_Point, g_engineTol));
}

void NoteIfNear(CKrvElement& element, const AcGePoint2d& point, CPairOutcome& outcome)
{
    const CNearestPoint nearest = NearestParamOnElement(element, point);
    if (nearest.m_Point.distanceTo(point) < g_fuzz.m_MainFuzz)
        NoteNearestParam(element, nearest, outcome);
}

void RecordIfNear(CKrvElement& element, const AcGePoint2d& point)
{
    CPairOutcome outcome;
    NoteIfNear(element, point, outcome);
    std::vector<CIntersectionRecord> none;
    outcome.Apply(none);
}

// What a thread of the pair pass reuses from pair to pair: the pass would
// otherwise allocate several times per pair, and on some platforms the heap
// is one lock that every thread of the pass waits on.
struct CPairScratch {
    std::deque<AcGePoint2d> m_Ends;
    std::vector<double> m_OnE;
    std::vector<double> m_OnC;
    AcGeCurveCurveInt2d m_Intersection;
    std::vector<std::size_t> m_Hits;
    std::vector<std::size_t> m_Members;
    // A mark per reference for the members asked of their hub's tree.
    std::vector<char> m_Trying;
};

void NoteEndsOn(const CKrvElement& from, CKrvElement& onto, CPairOutcome& outcome, CPairScratch& scratch)
{
    std::deque<AcGePoint2d>& ends = scratch.m_Ends;
    from.EndPoints(ends);
    for (const AcGePoint2d& end : ends)
        NoteIfNear(onto, end, outcome);
}

// A piece of a curve between two parameters, with the curve's points there.
struct CCurvePiece {
    double m_From;
    double m_To;
    AcGePoint2d m_Start;
    AcGePoint2d m_End;
};

// The largest length of the second derivative of a circle's or an
// ellipse's point by its parameter (the radius, the major radius); 0 for
// the other curves, whose bend this does not know.
double BendOf(const CKrvElement& element)
{
    if (!element.m_Curve)
        return 0.0;
    if (element.m_Curve->type() == AcGe::kCircArc2d)
        return std::fabs(static_cast<const AcGeCircArc2d&>(*element.m_Curve).radius());
    if (element.m_Curve->type() == AcGe::kEllipArc2d) {
        const auto& ellipse = static_cast<const AcGeEllipArc2d&>(*element.m_Curve);
        return std::max(std::fabs(ellipse.majorRadius()), std::fabs(ellipse.minorRadius()));
    }
    return 0.0;
}

// True only when no point of one curve comes within gap of the other.  A
// curve of bend k lies within k dt^2 / 8 of the chord of any piece of
// parameter length dt (the error of linear interpolation), so two pieces
// whose chords stay farther apart than the gap plus both of these cannot
// come within the gap; pieces that may are halved until every pair is
// ruled out.  Two points closer than the gap, or too many pieces still
// near, answer false: the caller then asks the curves themselves.
bool CurvesStayApart(const AcGeCurve2d& a, double bendA, const AcGeCurve2d& b, double bendB, double gap)
{
    constexpr int kFirstPieces = 8;
    constexpr int kMaxRounds = 16;
    constexpr std::size_t kMaxPairs = 4096;
    const auto pieces = [](const AcGeCurve2d& curve, std::vector<CCurvePiece>& out) {
        AcGeInterval interval;
        curve.getInterval(interval);
        const double lower = interval.lowerBound();
        const double upper = interval.upperBound();
        if (!IsFiniteValue(lower) || !IsFiniteValue(upper) || !(upper > lower))
            return false;
        for (int k = 0; k < kFirstPieces; ++k) {
            const double from = lower + (upper - lower) * k / kFirstPieces;
            const double to = k + 1 == kFirstPieces ? upper : lower + (upper - lower) * (k + 1) / kFirstPieces;
            out.push_back(CCurvePiece{from, to, curve.evalPoint(from), curve.evalPoint(to)});
        }
        return true;
    };
    std::vector<CCurvePiece> onA;
    std::vector<CCurvePiece> onB;
    if (!pieces(a, onA) || !pieces(b, onB))
        return false;
    // Rounding in the points and distances, kept far below any tolerance.
    double scale = bendA + bendB + gap;
    for (const std::vector<CCurvePiece>* side : {&onA, &onB}) {
        for (const CCurvePiece& piece : *side)
            scale = std::max({scale, std::fabs(piece.m_Start.x), std::fabs(piece.m_Start.y)});
    }
    const double reach = gap + 1e-9 * scale;
    if (!IsFiniteValue(reach))
        return false;
    const auto slack = [](const CCurvePiece& piece, double bend) {
        const double dt = piece.m_To - piece.m_From;
        return bend * dt * dt / 8.0 * (1.0 + 1e-9);
    };
    const auto chord = [](const CCurvePiece& piece) {
        return GeoSegment(GeoPoint(piece.m_Start.x, piece.m_Start.y), GeoPoint(piece.m_End.x, piece.m_End.y));
    };
    const auto halves = [](const AcGeCurve2d& curve, const CCurvePiece& piece, CCurvePiece* out) {
        const double mid = 0.5 * (piece.m_From + piece.m_To);
        const AcGePoint2d at = curve.evalPoint(mid);
        out[0] = CCurvePiece{piece.m_From, mid, piece.m_Start, at};
        out[1] = CCurvePiece{mid, piece.m_To, at, piece.m_End};
    };
    std::vector<std::pair<CCurvePiece, CCurvePiece>> pairs;
    for (const CCurvePiece& p : onA) {
        for (const CCurvePiece& q : onB)
            pairs.emplace_back(p, q);
    }
    std::vector<std::pair<CCurvePiece, CCurvePiece>> near;
    for (int round = 0; round < kMaxRounds; ++round) {
        near.clear();
        for (const auto& pair : pairs) {
            const CCurvePiece& p = pair.first;
            const CCurvePiece& q = pair.second;
            if (p.m_Start.distanceTo(q.m_Start) <= reach)
                return false;
            const double apart = bg::distance(chord(p), chord(q));
            if (!IsFiniteValue(apart))
                return false;
            if (apart - slack(p, bendA) - slack(q, bendB) > reach)
                continue;
            if (near.size() + 4 > kMaxPairs)
                return false;
            CCurvePiece halvesP[2];
            CCurvePiece halvesQ[2];
            halves(a, p, halvesP);
            halves(b, q, halvesQ);
            for (const CCurvePiece& hp : halvesP) {
                for (const CCurvePiece& hq : halvesQ)
                    near.emplace_back(hp, hq);
            }
        }
        if (near.empty())
            return true;
        pairs.swap(near);
    }
    return false;
}

// A closed pair of an ellipse and an ellipse or a circle whose curves stay
// farther apart than the tolerance gives no crossing and no nearest points
// within it: the intersection and the nearest points of the host curves,
// found by search and the dearest part of such a pair, are then not asked
// for (nested rings).  Two circles are left to the host, which meets them
// in closed form.
bool ClosedPairStaysApart(const CKrvElement& e, const CKrvElement& c)
{
    if (!e.m_Curve || !c.m_Curve || !e.IsClosed() || !c.IsClosed())
        return false;
    if (e.m_Curve->type() != AcGe::kEllipArc2d && c.m_Curve->type() != AcGe::kEllipArc2d)
        return false;
    const double bendE = BendOf(e);
    const double bendC = BendOf(c);
    if (!(bendE > 0.0) || !(bendC > 0.0))
        return false;
    const double gap = std::max(g_fuzz.m_MainFuzz, AcGeContext::gTol.equalPoint());
    return CurvesStayApart(*e.m_Curve, bendE, *c.m_Curve, bendC, gap);
}

// Reads the two elements only (their curves and host curves), so that pairs
// can be met side by side; what they give goes into the outcome.
void ProcessPair(CKrvElement& e, CKrvElement& c, CPairOutcome& outcome, CPairScratch& scratch)
{
    if (ClosedPairStaysApart(e, c))
        return;
    std::vector<double>& onE = scratch.m_OnE;
    std::vector<double>& onC = scratch.m_OnC;
    onE.clear();
    onC.clear();
    const bool found = e.IntersectionParams(c, onE, onC, scratch.m_Intersection);
    if (found && onE.size() == onC.size()) {
        for (auto pe = onE.begin(), pc = onC.begin(); pe != onE.end(); ++pe, ++pc) {
            // A crossing within the parameter tolerance of an open end is
            // where the two already meet.
            if (!e.IsParamInside(*pe) || !c.IsParamInside(*pc))
                continue;
            outcome.m_Params.emplace_back(&e, *pe);
            outcome.m_Params.emplace_back(&c, *pc);
            CIntersectionRecord record;
            record.m_Point = e.PointAtParam(*pe);
            record.m_Elements = {&e, &c};
            outcome.m_Records.push_back(std::move(record));
        }
    }
    const bool eClosed = e.IsClosed();
    const bool cClosed = c.IsClosed();
    if (!found && (eClosed || cClosed) && e.m_Curve && c.m_Curve) {
        AcGePoint2d onOther;
        const AcGePoint2d onThis = e.m_Curve->closestPointTo(*c.m_Curve, onOther, AcGeContext::gTol);
        if (onThis.distanceTo(onOther) <= g_fuzz.m_MainFuzz) {
            double param = 0.0;
            if (e.ParamOfPoint(onThis, param))
                outcome.m_Params.emplace_back(&e, param);
            if (c.ParamOfPoint(onOther, param))
                outcome.m_Params.emplace_back(&c, param);
        }
    }
    if (!eClosed)
        NoteEndsOn(e, c, outcome, scratch);
    if (!cClosed)
        NoteEndsOn(c, e, outcome, scratch);
}

// A point element cuts the curves that pass near it. It is not changed itself and adds no record.
void PassPointElements(const SplitIndex& index, const ElementList& points)
{
    for (const auto& point : points) {
        if (point->m_Point) {
            for (std::size_t reference : QueryAround(index, *point->m_Point))
                RecordIfNear(index.Element(reference), *point->m_Point);
        }
        PollAbort();
    }
}

// The hubs of lines and of circles of the pass, numbered together in the
// order they were found (a reference is in one of them at the most).
class CPassHubs {
public:
    explicit CPassHubs(const std::vector<const CKrvElement*>& elements) : m_Lines(elements), m_Circles(elements) {}

    bool InHub(std::size_t reference) const { return m_Lines.InHub(reference) || m_Circles.InHub(reference); }
    bool MeetOnlyAtHub(std::size_t a, std::size_t b) const
    {
        return m_Lines.MeetOnlyAtHub(a, b) || m_Circles.MeetOnlyAtHub(a, b);
    }
    std::size_t HubCount() const { return m_Found.size(); }
    bool OfCircles(std::size_t hub) const { return m_Found[hub].first; }
    std::size_t HubOf(std::size_t reference) const
    {
        return m_Lines.InHub(reference) ? m_LineNumbers[m_Lines.HubOf(reference)]
                                        : m_CircleNumbers[m_Circles.HubOf(reference)];
    }
    const std::vector<std::size_t>& Members(std::size_t hub) const
    {
        return m_Found[hub].first ? m_Circles.Members(m_Found[hub].second) : m_Lines.Members(m_Found[hub].second);
    }
    void MembersToTry(std::size_t reference, std::vector<std::size_t>& members) const
    {
        if (m_Lines.InHub(reference))
            m_Lines.MembersToTry(reference, members);
        else
            m_Circles.MembersToTry(reference, members);
    }
    void Note(std::size_t reference, const CPairOutcome& outcome)
    {
        m_Lines.Note(reference, outcome.m_LineCrossings);
        m_Circles.Note(reference, outcome.m_CircleCrossings);
    }
    // Numbers the hubs noted since the last call: those of lines, then
    // those of circles.
    void NumberNewHubs()
    {
        for (std::size_t hub = m_LineNumbers.size(); hub < m_Lines.HubCount(); ++hub) {
            m_LineNumbers.push_back(m_Found.size());
            m_Found.emplace_back(false, hub);
        }
        for (std::size_t hub = m_CircleNumbers.size(); hub < m_Circles.HubCount(); ++hub) {
            m_CircleNumbers.push_back(m_Found.size());
            m_Found.emplace_back(true, hub);
        }
    }

private:
    CCrossingHubs m_Lines;
    CCircleHubs m_Circles;
    // Per number: whether a hub of circles, and its place among its kind.
    std::vector<std::pair<bool, std::size_t>> m_Found;
    std::vector<std::size_t> m_LineNumbers;
    std::vector<std::size_t> m_CircleNumbers;
};

// What a member of a hub asks instead of the one tree of all segments: a
// tree of the segments of the elements in no hub, a tree per hub of its
// members' segments and a tree of the hubs' boxes.  The member meets the
// first, the trees of the other hubs its query reaches, and of its own hub
// only the members MembersToTry leaves; the rest of its hub would each be
// met and then left out by MeetOnlyAtHub, n^2 in all for a star of lines
// or a pencil of touching circles.  A hub keeps its members once found, so
// a new hub only takes its members out of the first tree.  A hub of
// circles keeps a tree of its arcs' ends too, for the members whose ends
// come near a member's curve.
using HubBox = std::pair<GeoBox, std::size_t>;
using EndValue = std::pair<GeoPoint, std::size_t>;
using EndTree = bgi::rtree<EndValue, bgi::quadratic<16, 4>>;

struct CHubTrees {
    std::size_t m_Hubs = 0;
    SegmentTree m_Free;
    std::vector<SegmentTree> m_OfHub;
    std::vector<EndTree> m_EndsOfHub;
    std::vector<HubBox> m_Boxes;
    bgi::rtree<HubBox, bgi::quadratic<16, 4>> m_BoxTree;
};

void UpdateHubTrees(const SplitIndex& index, const CPassHubs& hubs, CHubTrees& trees)
{
    if (hubs.HubCount() == trees.m_Hubs)
        return;
    if (trees.m_Hubs == 0) {
        std::vector<SegmentValue> free;
        for (std::size_t reference = 0; reference < index.m_SegmentsOf.size(); ++reference) {
            if (!hubs.InHub(reference))
                free.insert(free.end(), index.m_SegmentsOf[reference].begin(), index.m_SegmentsOf[reference].end());
        }
        trees.m_Free = SegmentTree(free.begin(), free.end());
    }
    for (std::size_t hub = trees.m_Hubs; hub < hubs.HubCount(); ++hub) {
        std::vector<SegmentValue> segments;
        for (std::size_t member : hubs.Members(hub)) {
            for (const SegmentValue& value : index.m_SegmentsOf[member]) {
                segments.push_back(value);
                if (trees.m_Hubs != 0)
                    trees.m_Free.remove(value);
            }
        }
        GeoBox box;
        bg::assign_inverse(box);
        for (const SegmentValue& value : segments) {
            GeoBox own;
            bg::envelope(value.first, own);
            bg::expand(box, own);
        }
        trees.m_OfHub.emplace_back(segments.begin(), segments.end());
        std::vector<EndValue> ends;
        if (hubs.OfCircles(hub)) {
            std::deque<AcGePoint2d> points;
            for (std::size_t member : hubs.Members(hub)) {
                const CKrvElement& element = index.Element(member);
                if (element.IsClosed())
                    continue;
                element.EndPoints(points);
                for (const AcGePoint2d& point : points)
                    ends.emplace_back(GeoPoint(point.x, point.y), member);
            }
        }
        trees.m_EndsOfHub.emplace_back(ends.begin(), ends.end());
        trees.m_Boxes.emplace_back(box, hub);
    }
    trees.m_BoxTree = bgi::rtree<HubBox, bgi::quadratic<16, 4>>(trees.m_Boxes.begin(), trees.m_Boxes.end());
    trees.m_Hubs = hubs.HubCount();
}

// Members of its own hub an element meets segment by segment; more are
// asked of the hub's tree.
constexpr std::size_t kMembersMetInTurn = 8;

// Adds to hits, marked as taken, the members of the reference's hub of
// circles, of higher rank, whose pair with it may give a cut at an end: a
// member whose curve comes near an end of the reference (a segment within
// the gap and its slack of it), and a member with an end near the
// reference's curve.  The hub leaves such pairs to this, however they
// touch at the hub; they are met without the test of their segments, which
// their nearness has passed already, since near the hub a query of the
// hub's tree would meet every member there.
void AddMembersNearEnds(const SplitIndex& index, const CHubTrees& trees, std::size_t hub, std::size_t reference,
                        double gap, std::vector<char>& taken, std::vector<std::size_t>& hits)
{
    const std::size_t rank = index.m_Rank[reference];
    const CKrvElement& element = index.Element(reference);
    const auto add = [&](std::size_t member) {
        if (index.m_Rank[member] > rank && taken[member] == 0) {
            taken[member] = 1;
            hits.push_back(member);
        }
    };
    if (!element.IsClosed()) {
        std::deque<AcGePoint2d> ends;
        element.EndPoints(ends);
        for (const AcGePoint2d& end : ends) {
            const GeoPoint at(end.x, end.y);
            trees.m_OfHub[hub].query(bgi::intersects(GrownBox(end, end, gap + index.m_MaxSlack)),
                                     boost::make_function_output_iterator([&](const SegmentValue& v) {
                                         if (bg::distance(at, v.first) <= gap + index.m_Slack[v.second])
                                             add(v.second);
                                     }));
        }
    }
    const EndTree& ends = trees.m_EndsOfHub[hub];
    if (!ends.empty()) {
        const double reach = gap + index.m_Slack[reference];
        for (const SegmentValue& segment : index.m_SegmentsOf[reference]) {
            GeoBox box;
            bg::envelope(segment.first, box);
            const GeoBox query(GeoPoint(box.min_corner().x() - reach, box.min_corner().y() - reach),
                               GeoPoint(box.max_corner().x() + reach, box.max_corner().y() + reach));
            ends.query(bgi::intersects(query), boost::make_function_output_iterator([&](const EndValue& v) {
                           if (v.second != reference && bg::distance(v.first, segment.first) <= reach)
                               add(v.second);
                       }));
        }
    }
}

// The elements of higher rank that E's pairs are tried with, in element
// number order; reads the index only.  A pair is tried when a segment of
// one comes within gap plus both elements' slacks of a segment of the
// other: no pair whose curves come within the gap is lost, and pairs that
// merely share a large box (long diagonals, concentric circles) are
// dropped before any intersection is computed.  Two curves of unknown
// slack are given it once, as they always were.  taken holds a mark per
// reference, all clear, and is left so.
const std::vector<std::size_t>& PairCandidates(const SplitIndex& index, const CPassHubs& hubs,
                                               const CHubTrees& trees, std::size_t reference, double gap,
                                               std::vector<char>& taken, CPairScratch& scratch)
{
    const std::vector<SegmentValue>& own = index.m_SegmentsOf[reference];
    const std::size_t rank = index.m_Rank[reference];
    const double slack = index.m_Slack[reference];
    const bool known = index.m_SlackKnown[reference] != 0;
    const double reach = gap + slack + index.m_MaxSlack;
    std::vector<std::size_t>& hits = scratch.m_Hits;
    hits.clear();
    const bool inHub = hubs.InHub(reference);
    const std::size_t hub = inHub ? hubs.HubOf(reference) : 0;
    if (inHub) {
        // Members the test below would turn away whatever their segment:
        // of a circle, every one of its many segments would be met with
        // every one of the member's.
        hubs.MembersToTry(reference, scratch.m_Members);
        std::vector<std::size_t>& members = scratch.m_Members;
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [&](std::size_t member) {
                                         return index.m_Rank[member] <= rank || hubs.MeetOnlyAtHub(reference, member);
                                     }),
                      members.end());
        if (hubs.OfCircles(hub))
            AddMembersNearEnds(index, trees, hub, reference, gap, taken, hits);
    }
    // Many members left (circles through one point whose centres lie all
    // round it, which cross each other a second time): their segments are
    // asked of their hub's tree, keeping the marked members', instead of
    // each being met with each of the element's own.  Only for circles: a
    // circle's segments are short and its queries small, whereas a line of
    // a star asks with a box across the drawing, which holds nearly every
    // segment of its hub, and meets its few members faster one by one.
    const bool markMembers = inHub && hubs.OfCircles(hub) && scratch.m_Members.size() > kMembersMetInTurn;
    if (markMembers) {
        scratch.m_Trying.resize(index.m_Positions.size(), 0);
        for (std::size_t member : scratch.m_Members)
            scratch.m_Trying[member] = 1;
    }
    // Elements of lower rank are out of the index: every pair is met once.
    // Each of the element's own segments asks only round itself: the box of
    // a large element holds every smaller one inside it (nested circles),
    // and asking with it would meet all their segments.  Segments of the
    // element's own hub come only from the members left above (or taken
    // already); the other elements share no hub with it.
    for (const SegmentValue& segment : own) {
        GeoBox box;
        bg::envelope(segment.first, box);
        const GeoBox query(GeoPoint(box.min_corner().x() - reach, box.min_corner().y() - reach),
                           GeoPoint(box.max_corner().x() + reach, box.max_corner().y() + reach));
        const auto consider = [&](const SegmentValue& v) {
            if (index.m_Rank[v.second] <= rank || taken[v.second] != 0)
                return;
            const double bound =
                known || index.m_SlackKnown[v.second] != 0 ? gap + slack + index.m_Slack[v.second] : gap + slack;
            const GeoPoint& p = v.first.first;
            const GeoPoint& q = v.first.second;
            if (std::min(p.x(), q.x()) > box.max_corner().x() + bound ||
                std::max(p.x(), q.x()) < box.min_corner().x() - bound ||
                std::min(p.y(), q.y()) > box.max_corner().y() + bound ||
                std::max(p.y(), q.y()) < box.min_corner().y() - bound || bg::distance(segment.first, v.first) > bound)
                return;
            taken[v.second] = 1;
            hits.push_back(v.second);
        };
        if (!inHub) {
            index.m_All.query(bgi::intersects(query), boost::make_function_output_iterator(consider));
            continue;
        }
        trees.m_Free.query(bgi::intersects(query), boost::make_function_output_iterator(consider));
        trees.m_BoxTree.query(bgi::intersects(query), boost::make_function_output_iterator([&](const HubBox& other) {
                                  if (other.second != hub)
                                      trees.m_OfHub[other.second].query(bgi::intersects(query),
                                                                        boost::make_function_output_iterator(consider));
                              }));
        if (markMembers) {
            trees.m_OfHub[hub].query(bgi::intersects(query), boost::make_function_output_iterator([&](const SegmentValue& v) {
                                         if (scratch.m_Trying[v.second] != 0)
                                             consider(v);
                                     }));
            continue;
        }
        // The same test the trees make of a segment.
        for (std::size_t member : scratch.m_Members) {
            for (const SegmentValue& v : index.m_SegmentsOf[member]) {
                if (bg::intersects(v.first, query))
                    consider(v);
            }
        }
    }
    if (markMembers) {
        for (std::size_t member : scratch.m_Members)
            scratch.m_Trying[member] = 0;
    }
    for (std::size_t hit : hits)
        taken[hit] = 0;
    SortByNumber(index, hits);
    return hits;
}

// Elements handed to a thread of the pair pass at the least, and elements
// met before their outcomes are applied.  The windows start at one element
// and double: a hub of lines is known after the window of its first line,
// and the pairs of later windows are left out by it whatever the number of
// threads.
constexpr std::size_t kPairChunk = 2048;
constexpr std::size_t kPairWindow = 16 * kPairChunk;

std::vector<const CKrvElement*> ElementsOf(const SplitIndex& index)
{
    std::vector<const CKrvElement*> elements;
    elements.reserve(index.m_Positions.size());
    for (std::size_t reference = 0; reference < index.m_Positions.size(); ++reference)
        elements.push_back(&index.Element(reference));
    return elements;
}

// E's pairs, in candidate order; a crossing of two lines, or of two
// circles or arcs of circles, is kept for the hubs while E is in no hub
// yet.
void ProcessPairsOf(const SplitIndex& index, const CPassHubs& hubs, const CHubTrees& trees,
                    std::size_t reference, double gap, std::vector<char>& taken, CPairOutcome& outcome,
                    CPairScratch& scratch)
{
    CKrvElement& e = index.Element(reference);
    const auto onCircle = [](const CKrvElement& element) {
        return element.m_Kind == kKindCircle || element.m_Kind == kKindArc;
    };
    const bool noteLines = e.m_Kind == kKindLine && !hubs.InHub(reference);
    const bool noteCircles = onCircle(e) && !hubs.InHub(reference);
    for (std::size_t candidate : PairCandidates(index, hubs, trees, reference, gap, taken, scratch)) {
        CKrvElement& c = index.Element(candidate);
        const std::size_t records = outcome.m_Records.size();
        ProcessPair(e, c, outcome, scratch);
        if (noteLines && c.m_Kind == kKindLine && outcome.m_Records.size() == records + 1)
            outcome.m_LineCrossings.push_back(CLineCrossing{candidate, outcome.m_Records.back().m_Point});
        if (noteCircles && onCircle(c)) {
            for (std::size_t k = records; k < outcome.m_Records.size(); ++k)
                outcome.m_CircleCrossings.push_back(CCircleCrossing{candidate, outcome.m_Records[k].m_Point});
        }
    }
}

void PassPairs(const SplitIndex& index, std::vector<CIntersectionRecord>& records)
{
    const double gap = PairGap();
    std::vector<std::size_t> order;
    order.reserve(index.m_Positions.size());
    for (const std::vector<std::size_t>& band : index.m_BandElements)
        order.insert(order.end(), band.begin(), band.end());
    // The searches and the pairs only read the index and the elements (the
    // split parameters they find are applied afterwards), so they run side
    // by side; the outcomes are then applied one by one in the pass's own
    // order, which keeps the crossings in the order a single thread finds
    // them.  A window at a time, so that the outcomes waiting to be applied
    // take little memory however many elements there are.
    CPassHubs hubs(ElementsOf(index));
    CHubTrees trees;
    std::vector<CPairOutcome> outcomes;
    std::size_t window = 1;
    for (std::size_t first = 0; first < order.size(); first += window, window = std::min(2 * window, kPairWindow)) {
        const std::size_t count = std::min(window, order.size() - first);
        outcomes.assign(count, CPairOutcome());
        ParallelChunks(count, kPairChunk, [&](std::size_t begin, std::size_t end) {
            struct CKeepWarnings {
                ~CKeepWarnings() { CEngineWarnings::KeepOnThisThread(nullptr); }
            } keeping;
            // The candidates taken for the element at hand, one mark per
            // element of the pass.
            std::vector<char> taken(index.m_Positions.size(), 0);
            CPairScratch scratch;
            for (std::size_t i = begin; i < end && !IsAbortRequested(); ++i) {
                CEngineWarnings::KeepOnThisThread(&outcomes[i].m_Warnings);
                try {
                    ProcessPairsOf(index, hubs, trees, order[first + i], gap, taken, outcomes[i], scratch);
                } catch (...) {
                    outcomes[i].m_Failure = std::current_exception();
                    break;
                }
            }
        });
        for (CPairOutcome& outcome : outcomes) {
            outcome.Apply(records);
            if (outcome.m_Failure)
                std::rethrow_exception(outcome.m_Failure);
            PollAbort();
        }
        for (std::size_t i = 0; i < count; ++i)
            hubs.Note(order[first + i], outcomes[i]);
        hubs.NumberNewHubs();
        UpdateHubTrees(index, hubs, trees);
    }
}

void PassRecords(const SplitIndex& index, const std::vector<CIntersectionRecord>& records)
{
    for (const CIntersectionRecord& record : records) {
        if (record.m_Emptied) {
            if (g_debugTrace)
                WriteDebugText("\n*** Empty ***");
        } else {
            // Most crossings meet only their own elements: those are left
            // out before the rest is put in number order.
            std::vector<std::size_t> others = SegmentsAround(index, record.m_Point);
            others.erase(std::remove_if(others.begin(), others.end(),
                                        [&](std::size_t reference) {
                                            return record.m_Elements.count(&index.Element(reference)) != 0;
                                        }),
                         others.end());
            for (std::size_t reference : CandidatesByNumber(index, std::move(others)))
                RecordIfNear(index.Element(reference), record.m_Point);
        }
        PollAbort();
    }
}

// The pieces collect in a list of their own, so the loop never meets a piece it has just made. An
// element that could not be split stays in the list whole.
void SplitRecorded(ElementList& list)
{
    ElementList pieces;
    for (auto it = list.begin(); it != list.end();) {
        PollAbort();
        if (SplitAtRecordedParams(**it, pieces) == kKrvDone)
            it = list.erase(it);
        else
            ++it;
    }
    // Only the new pieces are checked for validity; uncut elements are not touched. The pieces
    // then follow the uncut elements.
    RemoveInvalidElements(pieces);
    list.splice(list.end(), pieces);
}

// Runs one pass; an engine exception other than the abort ends only that
// pass.
template <typename Pass>
void RunPass(Pass pass)
{
    try {
        pass();
    } catch (const krv_exception& e) {
        // Only engine exceptions are caught here; those of other types leave the pass and the
        // whole split. After a swallowed one, the later passes work with whatever was recorded up
        // to then.
        if (IsAbort(e))
            throw;
    }
}

}  // namespace

// Returns kKrvFailed only when the list holds nothing but point elements or is empty. Point
// elements are moved out first and, on either return, put back at the end of the list.
int SplitAtIntersections(ElementList& list)
{
    if (g_debugTrace)
        WriteDebugText((boost::format("\nSize i-1: %d ") % list.size()).str());
    ElementList points;
    MoveElementsOfKind(list, kKindPoint, points);
    if (list.empty()) {
        list.splice(list.end(), points);
        return kKrvFailed;
    }
    SplitIndex index;
    BuildSplitIndex(list, index);
    std::vector<CIntersectionRecord> records;
    // The order is fixed: the pair pass makes the records, merging must precede their use so that
    // a cluster is handled once, and splitting comes last because it destroys elements the others
    // refer to.
    RunPass([&] { PassPointElements(index, points); });
    RunPass([&] { PassPairs(index, records); });
    RunPass([&] { MergeNearPoints(records); });
    RunPass([&] { PassRecords(index, records); });
    RunPass([&] { SplitRecorded(list); });
    list.splice(list.end(), points);
    return kKrvDone;
}

int MergeNearPoints(std::vector<CIntersectionRecord>& records)
{
    if (records.size() < 2)
        return kKrvDone;
    try {
        std::vector<CGridItem> items;
        items.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            items.push_back(CGridItem{records[i].m_Point, i});
        CPointGrid grid(items, g_gridMargin);
        std::vector<CGridItem*> found;
        for (std::size_t i = 0; i < records.size(); ++i) {
            PollAbort();
            if (records[i].m_Emptied)
                continue;
            grid.QueryNear(i, g_fuzz.m_ElementalFuzz, found);
            if (found.size() < 2)
                continue;
            std::set<CKrvElement*, ElementNumberLess> joined;
            for (CGridItem* item : found) {
                CIntersectionRecord& other = records[item->m_Payload];
                joined.insert(other.m_Elements.begin(), other.m_Elements.end());
                other.m_Elements.clear();
                other.m_Emptied = true;
            }
            records[i].m_Elements = std::move(joined);
            records[i].m_Emptied = false;
        }
    } catch (const krv_exception& e) {
        if (IsAbort(e))
            records.clear();
        throw;
    }
    return kKrvDone;
}

int SplitAtRecordedParams(CKrvElement& element, ElementList& pieces)
{
    if (!element.m_Curve || element.m_SplitParams.empty()) {
        element.m_SplitParams.clear();
        return kKrvFailed;
    }
    // The parameters are copied and cleared before the split, so none are left on the element even
    // if the split fails and it stays in use.
    std::list<double> params(element.m_SplitParams.begin(), element.m_SplitParams.end());
    element.m_SplitParams.clear();
    return element.SplitAtParams(params, pieces);
}

// Sorts the parameters and drops those closer than the tolerance to the last one kept. With 0.1,
// the list 0, 0.05, 0.5, 0.96, 1 becomes 0, 0.5, 1: 0.05 yields to the start, and 0.96 yields to
// the end.
void MergeCloseParams(std::list<double>& params, double tolerance)
{
    params.sort();
    std::vector<double> kept;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const bool last = std::next(it) == params.end();
        if (kept.empty() || *it - kept.back() >= tolerance)
            kept.push_back(*it);
        else if (last && kept.size() > 1)
            // The last parameter is an end of the curve; the one crowding it
            // goes instead.
            kept.back() = *it;
    }
    params.assign(kept.begin(), kept.end());
}

// Cuts the curve from its start onwards, each time splitting what remains. On 0 to 10 with cuts 3
// and 7, the first split gives 0 to 3 and 3 to 10, the second 3 to 7 and 7 to 10. The parameters
// must ascend, since one that lies before the remainder is skipped.
int SplitCurveAtParams(const AcGeCurve2d& curve, const std::list<double>& params,
                       std::deque<std::unique_ptr<AcGeCurve2d>>& pieces)
{
    AcGeInterval interval;
    curve.getInterval(interval);
    std::vector<double> cuts(params.begin(), params.end());
    // A cut at either end of the curve would divide nothing. The comparison is exact, so a
    // parameter merely close to an end is kept.
    if (!cuts.empty() && cuts.front() == interval.lowerBound())
        cuts.erase(cuts.begin());
    if (!cuts.empty() && cuts.back() == interval.upperBound())
        cuts.pop_back();
    if (cuts.empty())
        return kKrvFailed;
    // owned holds the current remainder, while current starts at the caller's curve, which is
    // therefore never deleted here.
    std::unique_ptr<AcGeCurve2d> owned;
    const AcGeCurve2d* current = &curve;
    for (double t : cuts) {
        if (g_debugTrace && t < -1e-6)
            WriteDebugText((boost::format("\n*** Param Err5: %f ***") % t).str());
        AcGeInterval range;
        current->getInterval(range);
        // Catches repeated parameters too: after a cut at t the remainder starts at t, and the
        // strict test turns the second one away.
        if (!(range.lowerBound() < t && t < range.upperBound())) {
            if (g_debugTrace) {
                WriteDebugText("Error 33-460");
                WriteDebugText((boost::format("\nInterval: %.15f : %.15f :%.15f ") % range.lowerBound() % t %
                                range.upperBound()).str());
            }
            continue;
        }
        AcGeCurve2d* first = nullptr;
        AcGeCurve2d* second = nullptr;
        current->getSplitCurves(t, first, second);
        // Both results are wrapped at once, so they are freed on each way out of the loop body.
        std::unique_ptr<AcGeCurve2d> firstPiece(first);
        std::unique_ptr<AcGeCurve2d> secondPiece(second);
        // Without a first piece the cut is skipped and the remainder stays as it was for the next
        // parameter.
        if (!firstPiece) {
            if (g_debugTrace) {
                WriteDebugText("Error 33-459");
                WriteDebugText((boost::format("\nInterval Tol: %.15f, Interval: %.15f : %.15f :%.15f ") %
                                range.tolerance() % range.lowerBound() % t % range.upperBound()).str());
            }
            continue;
        }
        pieces.push_back(std::move(firstPiece));
        if (!secondPiece) {
            CEngineWarnings::Show(L"Error 33-458");
            // The first piece is already stored. Setting current to null sets this case apart from
            // one where no cut took effect, which the test after the loop recognises by current
            // still being the caller's curve.
            owned.reset();
            current = nullptr;
            break;
        }
        owned = std::move(secondPiece);
        current = owned.get();
    }
    if (current == &curve)
        return kKrvFailed;
    // The part behind the last cut is still held here and becomes the final piece.
    if (owned)
        pieces.push_back(std::move(owned));
    return pieces.empty() ? kKrvFailed : kKrvDone;
}

// Unlike the 2D version, this hands all cuts to the host in one call, so they succeed or fail
// together. On failure nothing is added to pieces.
int SplitHostCurveAtParams(const AcDbCurve& curve, const std::list<double>& params,
                           std::list<std::unique_ptr<AcDbCurve>>& pieces)
{
    double startParam = 0.0;
    double endParam = 0.0;
    curve.getStartParam(startParam);
    curve.getEndParam(endParam);
    std::vector<double> cuts(params.begin(), params.end());
    if (!cuts.empty() && cuts.front() == startParam)
        cuts.erase(cuts.begin());
    if (!cuts.empty() && cuts.back() == endParam)
        cuts.pop_back();
    if (cuts.empty())
        return kKrvFailed;
    AcGeDoubleArray array;
    for (double t : cuts)
        array.append(t);
    AcDbVoidPtrArray made;
    Acad::ErrorStatus status = Acad::eOk;
    {
        // The lock covers only the host call, so calls that take this mutex run one at a time
        // while the results are wrapped outside it.
        boost::lock_guard<boost::mutex> lock(g_hostCurveMutex);
        status = curve.getSplitCurves(array, made);
    }
    if (status != Acad::eOk) {
        WriteDebugText("\n*** Error: non-splittable object! ***");
        return kKrvFailed;
    }
    // The host returns untyped pointers to new curves; each is put in a unique_ptr here, which
    // makes the caller's list their owner.
    for (int i = 0; i < made.length(); ++i)
        pieces.emplace_back(static_cast<AcDbCurve*>(made[i]));
    return kKrvDone;
}
