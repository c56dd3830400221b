#include "engine/elements/SegmentIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/ElementDiscretisation.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/ListSort.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"

namespace {

double BoxArea(const CKrvElement& element, double grow)
{
    const double area = ((element.m_BoxMax.y + grow) - (element.m_BoxMin.y - grow)) *
                        ((element.m_BoxMax.x + grow) - (element.m_BoxMin.x - grow));
    if (area < 0.0) {
        WriteDebugText("\nArea Error");
        return -area;
    }
    return area;
}

struct ChainPoint {
    AcGePoint2d m_Point;
    double m_Param;
};

// Drops inner points closer than distance to the chord of their current neighbours, pass after
// pass until none goes; both end points stay.
void ThinChain(std::list<ChainPoint>& chain, double distance)
{
    bool removed = true;
    while (removed && chain.size() > 2) {
        removed = false;
        auto a = chain.begin();
        while (true) {
            auto b = std::next(a);
            if (b == chain.end())
                break;
            auto c = std::next(b);
            if (c == chain.end())
                break;
            if (DistanceToSegment(a->m_Point, c->m_Point, b->m_Point) < distance) {
                chain.erase(b);
                removed = true;
                // Moving on to c means two adjacent points are never dropped in one pass.
                a = c;
            } else {
                a = b;
            }
        }
    }
}

AcGePoint2d ToPoint2d(const GeoPoint& point)
{
    return AcGePoint2d(point.x(), point.y());
}

bool SamePoint(const GeoPoint& a, const GeoPoint& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool SamePoint(const GeoPoint& a, const AcGePoint2d& b)
{
    return a.x() == b.x && a.y() == b.y;
}

// A line's segment joins its ends: two segments whose ends lie within d of
// each other stay within d everywhere.
double LineSlack(const CKrvElement& element, const std::vector<SegmentValue>& segments, double unknown)
{
    if (segments.size() != 1)
        return unknown;
    const AcGeInterval interval = element.Interval();
    const AcGePoint2d a = element.m_Curve->evalPoint(interval.lowerBound());
    const AcGePoint2d b = element.m_Curve->evalPoint(interval.upperBound());
    const AcGePoint2d p = ToPoint2d(segments.front().first.first);
    const AcGePoint2d q = ToPoint2d(segments.front().first.second);
    return std::min(std::max(a.distanceTo(p), b.distanceTo(q)), std::max(a.distanceTo(q), b.distanceTo(p)));
}

// The chords of an arc or a circle, in order along it.  Each chord's ends
// lie dev off the true circle (the chords are taken on a slightly larger
// one, and an arc's first and last end on its own ends); the points of the
// true circle at the same angles are within dev of them, and the true arc
// between those lies within the sagitta r (1 - cos(span / 2)) of their
// chord.  Angles of the arc the chords do not reach (rounding at its ends)
// lie within r times that angle of a point they do.
double CircularSlack(const CKrvElement& element, const std::vector<SegmentValue>& segments, double unknown)
{
    const auto& arc = static_cast<const AcGeCircArc2d&>(*element.m_Curve);
    const AcGePoint2d center = arc.center();
    const double r = std::fabs(arc.radius());
    const double turn = arc.isClockWise() ? -1.0 : 1.0;
    const AcGeInterval interval = element.Interval();
    const double sweep = interval.upperBound() - interval.lowerBound();
    if (segments.empty() || !(r > 0.0) || !(sweep > 0.0))
        return unknown;
    const auto angle = [turn](const AcGeVector2d& from, const AcGeVector2d& to) {
        return turn * std::atan2(from.x * to.y - from.y * to.x, from.dotProduct(to));
    };
    const AcGeVector2d start = arc.evalPoint(interval.lowerBound()) - center;
    // The angle from the arc's start to the first chord's start, then to
    // each chord's end.
    const double first = angle(start, ToPoint2d(segments.front().first.first) - center);
    double reached = first;
    double slack = 0.0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0 && !SamePoint(segments[i - 1].first.second, segments[i].first.first))
            return unknown;
        const AcGeVector2d u = ToPoint2d(segments[i].first.first) - center;
        const AcGeVector2d v = ToPoint2d(segments[i].first.second) - center;
        const double span = angle(u, v);
        const double lu = u.length();
        const double lv = v.length();
        if (!(span > 0.0) || !(lu > 0.0) || !(lv > 0.0))
            return unknown;
        reached += span;
        const double dev = std::max(std::fabs(lu - r), std::fabs(lv - r));
        slack = std::max(slack, dev + r * (1.0 - std::cos(0.5 * span)));
    }
    return slack + r * std::max({first, sweep - reached, 0.0});
}

// The largest of cos^2 (or of sin^2, shifted) between two parameters: 1
// where a peak lies between them, else the larger of the two ends' values
// (the function only falls from a peak to the next trough).
double LargestSquaredCosine(double from, double to)
{
    const double kPi = 3.14159265358979323846;
    if (std::floor(to / kPi) >= std::ceil(from / kPi))
        return 1.0;
    return std::max(std::cos(from) * std::cos(from), std::cos(to) * std::cos(to));
}

// An ellipse's chords join its samples in order.  The point is
// centre + a cos t U + b sin t V with U and V unit vectors at right angles,
// so the length of its second derivative by t is
// sqrt(a^2 cos^2 t + b^2 sin^2 t), and on a piece of parameter length dt
// where it stays below k the curve lies within k dt^2 / 8 of the chord
// between its two end points (the error of linear interpolation); each
// sample lies some way off the curve's point at its own parameter, which
// is added.  The chords' twins, shifted towards the curve, are more
// segments: they are not needed for the bound.
double EllipticalSlack(const CKrvElement& element, const std::vector<SegmentValue>& segments, double unknown)
{
    const auto& ellipse = static_cast<const AcGeEllipArc2d&>(*element.m_Curve);
    const double a = std::fabs(ellipse.majorRadius());
    const double b = std::fabs(ellipse.minorRadius());
    const SampleQueue& samples = element.m_Samples;
    if (samples.size() < 2 || segments.size() != 2 * (samples.size() - 1) || !(std::max(a, b) > 0.0))
        return unknown;
    const double kHalfPi = 1.57079632679489661923;
    const auto bendOn = [a, b, kHalfPi](double from, double to) {
        const double squared = a >= b ? b * b + (a * a - b * b) * LargestSquaredCosine(from, to)
                                      : a * a + (b * b - a * a) * LargestSquaredCosine(from - kHalfPi, to - kHalfPi);
        return std::sqrt(squared) * (1.0 + 1e-9);
    };
    const AcGeInterval interval = element.Interval();
    double slack = 0.0;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const double from = samples[i].m_Param;
        const double to = samples[i + 1].m_Param;
        const AcGePoint2d p = element.SamplePointOf(samples[i]);
        const AcGePoint2d q = element.SamplePointOf(samples[i + 1]);
        const double dt = to - from;
        if (!(dt > 0.0) || !SamePoint(segments[2 * i].first.first, p) ||
            !SamePoint(segments[2 * i].first.second, q))
            return unknown;
        const double off = std::max(p.distanceTo(ellipse.evalPoint(from)), q.distanceTo(ellipse.evalPoint(to)));
        slack = std::max(slack, bendOn(from, to) * dt * dt / 8.0 + off);
    }
    // Where the samples stop short of the curve's ends, a point of the
    // curve lies within its speed times the parameter gap of a sample;
    // round a closed curve's seam the gap has samples at both ends, so half
    // of it.  The speed is sqrt(a^2 sin^2 t + b^2 cos^2 t).
    const auto speedOn = [a, b, kHalfPi](double from, double to) {
        const double squared = a >= b ? b * b + (a * a - b * b) * LargestSquaredCosine(from - kHalfPi, to - kHalfPi)
                                      : a * a + (b * b - a * a) * LargestSquaredCosine(from, to);
        return std::sqrt(squared) * (1.0 + 1e-9);
    };
    const double lower = interval.lowerBound();
    const double upper = interval.upperBound();
    const double first = samples.front().m_Param;
    const double last = samples.back().m_Param;
    if (first < lower || last > upper)
        return unknown;
    const double speed = std::max(speedOn(lower, first), speedOn(last, upper));
    const double gap =
        element.IsClosed() ? 0.5 * ((first - lower) + (upper - last)) : std::max(first - lower, upper - last);
    return std::max(slack, speed * gap);
}

}  // namespace

double SegmentSlack(const CKrvElement& element, const std::vector<SegmentValue>& segments, double unknown)
{
    if (!element.m_Curve || segments.empty())
        return unknown;
    double slack = unknown;
    const AcGe::EntityId type = element.m_Curve->type();
    if (element.m_Kind == kKindLine && type == AcGe::kLineSeg2d)
        slack = LineSlack(element, segments, unknown);
    else if ((element.m_Kind == kKindArc || element.m_Kind == kKindCircle) && type == AcGe::kCircArc2d)
        slack = CircularSlack(element, segments, unknown);
    else if (element.m_Kind == kKindEllipse && type == AcGe::kEllipArc2d)
        slack = EllipticalSlack(element, segments, unknown);
    if (!IsFiniteValue(slack) || !(slack < unknown))
        return unknown;
    // The ends of an open curve are met on their own (an end on the other
    // curve); they may lie off the curve's segments.
    if (!element.IsClosed()) {
        std::deque<AcGePoint2d> ends;
        element.EndPoints(ends);
        for (const AcGePoint2d& end : ends) {
            double nearest = unknown;
            for (const SegmentValue& segment : segments)
                nearest = std::min(nearest, DistanceToSegment(ToPoint2d(segment.first.first),
                                                              ToPoint2d(segment.first.second), end));
            slack = std::max(slack, nearest);
        }
    }
    // Rounding in the segments' points and in the distances between them,
    // kept far below any tolerance.
    const double scale = std::max({std::fabs(element.m_BoxMin.x), std::fabs(element.m_BoxMin.y),
                                   std::fabs(element.m_BoxMax.x), std::fabs(element.m_BoxMax.y)});
    slack += 1e-9 * scale;
    return IsFiniteValue(slack) && slack < unknown ? slack : unknown;
}

bool BoxAreaLess(const CKrvElement& a, const CKrvElement& b)
{
    return BoxArea(a, g_fuzz.m_ElementalFuzz) < BoxArea(b, g_fuzz.m_ElementalFuzz);
}

int SimplifySplinePolygon(const CKrvElement& element, std::deque<CSegmentRecord>& segments)
{
    if (!element.m_Curve || (element.m_Kind != kKindSpline && element.m_Kind != kKindEllipse))
        return kKrvDone;
    std::list<ChainPoint> chain;
    for (const CKrvSample& sample : element.m_Samples)
        chain.push_back(ChainPoint{element.SamplePointOf(sample), sample.m_Param});
    if (element.m_Kind == kKindSpline && chain.size() >= 3)
        ThinChain(chain, 0.7 * g_fuzz.m_MainFuzz);
    for (auto p = chain.begin(); p != chain.end() && std::next(p) != chain.end(); ++p) {
        const ChainPoint& from = *p;
        const ChainPoint& to = *std::next(p);
        segments.push_back(CSegmentRecord{from.m_Point, to.m_Point, 0});
        const AcGePoint2d mid = element.m_Curve->evalPoint((from.m_Param + to.m_Param) * 0.5);
        // The twin is shifted by 1.4 times the curve's offset at the middle parameter: for chord
        // (0,0)-(10,0) and curve point (5,1) it runs from (0,1.4) to (10,1.4).
        const AcGeVector2d offset = (mid - ClosestOnSegment(from.m_Point, to.m_Point, mid)) * 1.4;
        segments.push_back(CSegmentRecord{from.m_Point + offset, to.m_Point + offset, 0});
    }
    return kKrvDone;
}

int SortByBoxArea(ElementList& list)
{
    if (list.size() > 1)
        StableSortByKey(list, [](const std::unique_ptr<CKrvElement>& element) {
            return BoxArea(*element, g_fuzz.m_ElementalFuzz);
        });
    return kKrvDone;
}

int BuildSegmentBands(ElementList& list, SegmentBandList& bands, std::deque<ElementPos>& positions)
{
    if (list.empty()) {
        CEngineWarnings::Show(L"Error 35-76");
        return kKrvFailed;
    }
    SortByBoxArea(list);
    double threshold = 1.2 * BoxArea(*list.front(), 0.0);
    std::vector<SegmentValue> band;
    std::deque<CSegmentRecord> segments;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->m_Kind == kKindPoint)
            continue;
        const double area = BoxArea(**it, 0.0);
        if (area > threshold) {
            // This element opens the next band: a band holds boxes within a
            // factor 1.2 of each other, so a tree of it has node boxes of
            // like size.
            if (!band.empty())
                bands.push_back(std::move(band));
            band.clear();
            threshold = 1.2 * area;
        }
        positions.push_back(it);
        segments.clear();
        DiscretiseElement(it, segments, positions.size() - 1, 6, 10);
        for (const CSegmentRecord& record : segments)
            band.emplace_back(ToGeoSegment(record), record.m_Reference);
    }
    if (band.empty())
        WriteDebugText("\nError!");
    else
        bands.push_back(std::move(band));
    return kKrvDone;
}

int BuildSegmentIndex(ElementList& list, SegmentTreeList& trees, std::deque<ElementPos>& positions)
{
    SegmentBandList bands;
    const int status = BuildSegmentBands(list, bands, positions);
    for (const std::vector<SegmentValue>& band : bands)
        trees.emplace_back(band.begin(), band.end());
    return status;
}
