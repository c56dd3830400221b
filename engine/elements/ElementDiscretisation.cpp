#include "engine/elements/ElementDiscretisation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include <boost/format.hpp>
#include <boost/geometry.hpp>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeCircArc2d.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

// Arcs and circles are never cut into more chords than this, however small
// m_DivCurveLength is against their length.
constexpr double kMaxChords = 65536.0;
// The bisection halves its bracket each round: 200 rounds reach any double.
constexpr int kMaxBisectionRounds = 200;

using PointValue = std::pair<GeoPoint, std::size_t>;
using PointTree = bgi::rtree<PointValue, bgi::rstar<16, 4, 4, 32>>;

// One per curve element. Its place in the entries vector is the reference its segments carry,
// which leads from a tree hit back to the element.
struct ReferenceEntry {
    ElementPos m_Position;
    // The number of the group that took the entry last, from 1; 0 while no
    // group has.
    std::size_t m_Group = 0;
};

void DiscretiseCircular(const CKrvElement& element, std::deque<CSegmentRecord>& out, int minPieces)
{
    const auto* arc = static_cast<const AcGeCircArc2d*>(element.m_Curve.get());
    const double r = arc->radius();
    const double step = g_fuzz.m_DivCurveLength;
    double wanted = step > 0.0 && IsFiniteValue(step) ? std::ceil(element.m_Length / step) : 0.0;
    wanted = std::min(wanted, kMaxChords);
    const int n = std::max(minPieces, static_cast<int>(wanted));
    const double s = element.m_Length / n;
    const double d = std::sqrt(std::max(0.0, r * r - s * s / 4.0));
    // Chords on a slightly larger circle lie partly outside and partly
    // inside the true curve, so the segments hug it from both sides.  The
    // larger circle is divided by the element's own length, so its steps
    // are those of the element.
    std::unique_ptr<AcGeCurve2d> larger(static_cast<AcGeCurve2d*>(arc->copy()));
    static_cast<AcGeCircArc2d*>(larger.get())->setRadius(r + (r - d) / 2.0);
    AcGeInterval interval;
    larger->getInterval(interval);
    std::vector<double> params;
    DivisionParams(interval.lowerBound(), interval.upperBound(), larger->isClosed(g_exactTol), element.m_Length, s,
                   params);
    OrderDivisionParams(params);
    std::vector<AcGePoint2d> points;
    points.reserve(params.size() + 1);
    for (double t : params)
        points.push_back(larger->evalPoint(t));
    if (points.size() < 2)
        return;
    if (element.m_Kind == kKindArc) {
        std::deque<AcGePoint2d> ends;
        element.EndPoints(ends);
        if (ends.size() == 2) {
            points.front() = ends.front();
            points.back() = ends.back();
        }
    } else {
        points.push_back(points.front());
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        out.push_back(CSegmentRecord{points[i], points[i + 1], 0});
}

GeoBox ElementBox(const CKrvElement& element)
{
    return GeoBox(GeoPoint(element.m_BoxMin.x, element.m_BoxMin.y), GeoPoint(element.m_BoxMax.x, element.m_BoxMax.y));
}

}  // namespace

// Appends the element's segments, stamps them with the reference and sets the element's box to
// their extent. Records already in the deque stay as they are, because stamping starts at the old
// size.
int DiscretiseElement(ElementPos position, std::deque<CSegmentRecord>& segments, std::size_t reference,
                      int minArcPieces, int minCirclePieces)
{
    CKrvElement& element = **position;
    // The element's segments go straight to the end of the caller's deque.
    const std::size_t first = segments.size();
    switch (element.m_Kind) {
    case kKindLine: {
        std::deque<AcGePoint2d> ends;
        element.EndPoints(ends);
        if (ends.size() == 2)
            segments.push_back(CSegmentRecord{ends.front(), ends.back(), 0});
        break;
    }
    case kKindArc:
    case kKindCircle:
        if (element.m_Curve)
            DiscretiseCircular(element, segments, element.m_Kind == kKindArc ? minArcPieces : minCirclePieces);
        break;
    case kKindPoint:
        CEngineWarnings::Show(L"Error 32-46");
        break;
    default:
        SimplifySplinePolygon(element, segments);
        break;
    }
    // Without new segments the box keeps its former value; going on would leave it inverted, at
    // plus and minus the largest double.
    if (segments.size() == first)
        return kKrvDone;
    const double big = std::numeric_limits<double>::max();
    AcGePoint2d boxMin(big, big);
    AcGePoint2d boxMax(-big, -big);
    for (std::size_t i = first; i < segments.size(); ++i) {
        CSegmentRecord& record = segments[i];
        for (const AcGePoint2d& p : {record.m_From, record.m_To}) {
            boxMin.set(std::min(boxMin.x, p.x), std::min(boxMin.y, p.y));
            boxMax.set(std::max(boxMax.x, p.x), std::max(boxMax.y, p.y));
        }
        record.m_Reference = reference;
    }
    element.m_BoxMin = boxMin;
    element.m_BoxMax = boxMax;
    return kKrvDone;
}

// For a spline the nearest stored sample gives a first guess, a small step to each side tells
// where the curve comes closer, and bisection narrows the span to that neighbour. For other kinds
// the curve answers directly and m_Param stays empty, so a caller has to find the parameter
// itself.
CNearestPoint NearestParamOnElement(const CKrvElement& element, const AcGePoint2d& point)
{
    CNearestPoint result;
    if (element.m_Kind == kKindPoint) {
        if (element.m_Point)
            result.m_Point = *element.m_Point;
        return result;
    }
    if (!element.m_Curve)
        return result;
    if (element.m_Kind != kKindSpline) {
        result.m_Point = element.m_Curve->closestPointTo(point, g_engineTol);
        return result;
    }
    if (element.m_Samples.empty() || element.m_SampleTree.empty())
        return result;
    std::vector<SampleTreeValue> nearest;
    // The tree is known to hold something here, so asking for one neighbour yields one and front()
    // is valid. The second member of the value is the index into m_Samples.
    element.m_SampleTree.query(bgi::nearest(SamplePoint(point.x, point.y), 1), std::back_inserter(nearest));
    const std::size_t s = nearest.front().second;
    const auto& samples = element.m_Samples;
    const bool hasPrev = s > 0;
    const bool hasNext = s + 1 < samples.size();
    const double paramS = samples[s].m_Param;
    // A missing neighbour takes the sample's own parameter, so equal values on both sides mean
    // there is no span to search.
    const double paramP = hasPrev ? samples[s - 1].m_Param : paramS;
    const double paramN = hasNext ? samples[s + 1].m_Param : paramS;
    if (paramP == paramN)
        CEngineWarnings::Show(L"Critical Param Error!");
    const AcGeCurve2d& curve = *element.m_Curve;
    const double fS = (point - element.SamplePointOf(samples[s])).lengthSqrd();
    const double fB = (point - curve.evalPoint(paramS - element.m_ParamTol)).lengthSqrd();
    const double fF = (point - curve.evalPoint(paramS + element.m_ParamTol)).lengthSqrd();
    bool backward = false;
    bool forward = false;
    // Backward must be strictly nearer than forward, so a tie goes forward. If both steps lead
    // away from the point, neither flag is set and the sample's own parameter stands.
    if (hasPrev && hasNext) {
        backward = fB < fF && fB <= fS;
        forward = !backward && fF <= fB && fF <= fS;
    } else if (hasPrev) {
        backward = fB <= fS;
    } else if (hasNext) {
        forward = fF <= fS;
    }
    double param = paramS;
    if (backward || forward) {
        // The bracket is the span between the sample and the chosen neighbour. From c = 2 and g =
        // 3, v is 2.5, and a positive dot product leaves 2.5 to 3, otherwise 2 to 2.5. The loop
        // ends on distance between curve points, not on parameter difference, so the scale of the
        // parameter does not matter.
        double c = backward ? paramP : paramS;
        double g = backward ? paramS : paramN;
        int rounds = 0;
        while (rounds < kMaxBisectionRounds &&
               curve.evalPoint(c).distanceTo(curve.evalPoint(g)) > g_fuzz.m_ElementalFuzz) {
            ++rounds;
            const double v = (c + g) * 0.5;
            const AcGePoint2d pv = curve.evalPoint(v);
            // Below a right angle: the point lies on the side of g.
            if ((curve.evalPoint(g) - pv).dotProduct(point - pv) > 0.0)
                c = v;
            else
                g = v;
        }
        if (g_debugTrace)
            WriteDebugText((boost::format("\nCounter: <%d>") % rounds).str());
        param = (c + g) * 0.5;
    }
    result.m_Point = curve.evalPoint(param);
    result.m_Param = param;
    return result;
}

int ProcessEndPointTree(ElementList& list, ElementGroupList& groups, GroupBoxList& boxes)
{
    if (list.size() > 1) {
        list.sort([](const std::unique_ptr<CKrvElement>& a, const std::unique_ptr<CKrvElement>& b) {
            return BoxAreaLess(*a, *b);
        });
    }
    std::vector<ElementPos> pointElements;
    std::vector<PointValue> pointValues;
    std::vector<ReferenceEntry> entries;
    // A segment's value carries its own place in segmentValues; the entry
    // it belongs to stands beside it in segmentEntry.
    std::vector<SegmentValue> segmentValues;
    std::vector<std::size_t> segmentEntry;
    std::deque<CSegmentRecord> segments;
    for (auto it = list.begin(); it != list.end(); ++it) {
        PollAbort();
        if ((*it)->m_Kind == kKindPoint) {
            if ((*it)->m_Point) {
                pointValues.emplace_back(GeoPoint((*it)->m_Point->x, (*it)->m_Point->y), pointElements.size());
                pointElements.push_back(it);
            }
            continue;
        }
        entries.push_back(ReferenceEntry{it, 0});
        segments.clear();
        DiscretiseElement(it, segments, entries.size() - 1, 4, 8);
        for (const CSegmentRecord& record : segments) {
            segmentValues.emplace_back(ToGeoSegment(record), segmentValues.size());
            segmentEntry.push_back(record.m_Reference);
        }
    }
    const PointTree pointTree(pointValues.begin(), pointValues.end());
    if (g_debugTrace) {
        WriteDebugText((boost::format("\nPointTree Size 1: %d") % pointTree.size()).str());
        WriteDebugText((boost::format("\nTraitsDeque Size 1: %d") % entries.size()).str());
    }
    if (segmentValues.empty())
        WriteDebugText("\nError!");
    const SegmentTree segmentTree(segmentValues.begin(), segmentValues.end());

    // Every segment and point is taken by the first group whose grown box
    // reaches it.  The trees stay whole: a taken item is flagged, which
    // costs far less than taking it out of the tree, and a query passes
    // over a flagged segment before meeting it with the box (a ring's box
    // holds every ring inside it, all of them taken by then).  Within a
    // group the box only grows, and everything that met its last grown box
    // was taken in that round, so a round finds only what lies outside it.
    std::vector<char> segmentTaken(segmentValues.size(), 0);
    std::vector<char> pointTaken(pointValues.size(), 0);
    std::size_t segmentsLeft = segmentValues.size();
    const double fuzz = g_fuzz.m_MainFuzz;
    const auto grow = [fuzz](const GeoBox& box) {
        return GeoBox(GeoPoint(box.min_corner().x() - fuzz, box.min_corner().y() - fuzz),
                      GeoPoint(box.max_corner().x() + fuzz, box.max_corner().y() + fuzz));
    };
    const auto untaken =
        bgi::satisfies([&segmentTaken](const SegmentValue& value) { return segmentTaken[value.second] == 0; });
    std::vector<SegmentValue> hits;
    std::size_t groupCount = 0;
    for (ReferenceEntry& entry : entries) {
        if (segmentsLeft == 0)
            break;
        if (entry.m_Group != 0)
            continue;
        PollAbort();
        ElementGroup group;
        const std::size_t number = ++groupCount;
        group.insert(entry.m_Position);
        entry.m_Group = number;
        GeoBox box = ElementBox(**entry.m_Position);
        while (segmentsLeft > 0) {
            const GeoBox grown = grow(box);
            hits.clear();
            segmentTree.query(untaken && bgi::intersects(grown), std::back_inserter(hits));
            bool found = false;
            for (const SegmentValue& hit : hits) {
                if (segmentTaken[hit.second])
                    continue;
                segmentTaken[hit.second] = 1;
                --segmentsLeft;
                found = true;
                // A segment of an entry this group holds already adds
                // nothing.
                ReferenceEntry& joined = entries[segmentEntry[hit.second]];
                if (joined.m_Group == number)
                    continue;
                joined.m_Group = number;
                group.insert(joined.m_Position);
                bg::expand(box, ElementBox(**joined.m_Position));
            }
            if (!found)
                break;
        }
        std::vector<PointValue> inside;
        pointTree.query(bgi::within(box), std::back_inserter(inside));
        for (const PointValue& value : inside) {
            if (pointTaken[value.second])
                continue;
            pointTaken[value.second] = 1;
            group.insert(pointElements[value.second]);
        }
        boxes.emplace_back(AcGePoint2d(box.min_corner().x(), box.min_corner().y()),
                           AcGePoint2d(box.max_corner().x(), box.max_corner().y()));
        groups.push_back(std::move(group));
    }
    ElementGroup rest;
    for (std::size_t i = 0; i < pointValues.size(); ++i) {
        if (!pointTaken[i])
            rest.insert(pointElements[i]);
    }
    if (!rest.empty())
        groups.push_back(std::move(rest));
    return kKrvDone;
}
