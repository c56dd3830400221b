#include "engine/loops/CKrvClosedLoop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory_resource>
#include <optional>
#include <utility>
#include <vector>

#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/CResumableWalk.h"
#include "engine/loops/CurveAreas.h"
#include "engine/loops/LoopListPasses.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbPolyline.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeDoubleArray.h"
#include "host/geometry/AcGePoint2dArray.h"
#include "host/geometry/AcGeVector3d.h"

int g_loopSerialCounter = 0;

namespace {

constexpr double kPi = 3.141592653589793;
// A circle ring gets at least this many points, however coarse the step:
// fewer would put its label and containment tests visibly off the curve.
constexpr int kMinCirclePoints = 32;
// And at most this many, however fine the step against the radius.
constexpr int kMaxCirclePoints = 1 << 16;
// The curves' own measures are exact where the ring only samples them; they
// replace the ring's figure unless the two disagree by half, which sampling
// does only where the ring cuts across curves that wiggle between its points
// (a short arc measured by its chord is a few per cent off), and otherwise
// only a measure of some other face would.
constexpr double kMeasureAgreement = 0.5;
// Heights, as fractions of the box, at which a label point is looked for
// when the centroid lies outside the region.
constexpr double kLabelHeights[] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.625, 0.875};

void AddPoint(PointMap& points, const AcGePoint2d& p)
{
    const int index = points.empty() ? 0 : points.rbegin()->first + 1;
    points.emplace(index, AcGePoint3d(p.x, p.y, 0.0));
}

// A walk's points go straight into its ring, in the same order as under
// the running indices of a point map.
template <typename Allocator>
void AddPoint(std::vector<LoopPoint, Allocator>& ring, const AcGePoint2d& p)
{
    ring.emplace_back(p.x, p.y);
}

AcGePoint2d Flat(const AcGePoint3d& p)
{
    return AcGePoint2d(p.x, p.y);
}

template <typename Points>
void CirclePoints(const AcGePoint2d& centre, double radius, Points& points)
{
    const double step = g_fuzz.m_DivPolygonLength;
    double wanted = step > 0.0 ? std::ceil(2.0 * kPi * radius / step) : 0.0;
    if (!(wanted >= kMinCirclePoints))
        wanted = kMinCirclePoints;
    const int count = wanted > kMaxCirclePoints ? kMaxCirclePoints : static_cast<int>(wanted);
    for (int k = 0; k < count; ++k) {
        const double t = 2.0 * kPi * k / count;
        AddPoint(points, AcGePoint2d(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)));
    }
}

bool CircleOf(const CKrvElement& element, AcGePoint2d& centre, double& radius)
{
    if ((element.m_Kind != kKindArc && element.m_Kind != kKindCircle) || !element.m_Curve)
        return false;
    const auto* arc = static_cast<const AcGeCircArc2d*>(element.m_Curve.get());
    centre = arc->center();
    radius = arc->radius();
    return true;
}

// The points of an element from its start to its end: samples where it has
// them, else the division at the polygon step.
// The step at which a curve is divided for the ring.  An arc gets at least
// the share of a circle's points its sweep covers: divided by length alone,
// an arc small against the drawing would become a few chords, and the ring
// of a small round column would lose a tenth of its area and shape.
double RingStep(const CKrvElement& element)
{
    const double step = g_fuzz.m_DivPolygonLength;
    const auto* arc = dynamic_cast<const AcGeCircArc2d*>(element.m_Curve.get());
    if (element.m_Kind != kKindArc || arc == nullptr)
        return step;
    const double sweep = arc->endAng() - arc->startAng();
    const double pieces = std::ceil(kMinCirclePoints * sweep / (2.0 * kPi));
    if (!(pieces >= 1.0) || !(arc->radius() > 0.0))
        return step;
    const double byAngle = arc->radius() * sweep / pieces;
    return step > 0.0 && step < byAngle ? step : byAngle;
}

// `divided` is room the caller may keep from one element to the next.
void ElementPoints(const CKrvElement& element, std::deque<AcGePoint2d>& points, std::deque<AcGePoint3d>& divided)
{
    points.clear();
    if (element.m_Kind == kKindSpline || element.m_Kind == kKindEllipse)
        CopyPointsFromAny(element, points);
    if (points.size() >= 2)
        return;
    element.DividePoints3d(RingStep(element), divided);
    points.clear();
    for (const AcGePoint3d& p : divided)
        points.push_back(Flat(p));
}

void ElementPoints(const CKrvElement& element, std::deque<AcGePoint2d>& points)
{
    std::deque<AcGePoint3d> divided;
    ElementPoints(element, points, divided);
}

bool EndsMeet(const CKrvElement& element)
{
    if (element.IsClosed())
        return true;
    return Flat(element.EndPoint(0)).distanceTo(Flat(element.EndPoint(1))) <= g_fuzz.m_ElementalFuzz;
}

// Adds the points of one walked curve, oriented by whichever end of the
// point run the walk departs from; false when neither end joins the walk.
template <typename Points>
bool AddWalkedPoints(const std::deque<AcGePoint2d>& points, const AcGePoint2d& departure, const AcGePoint2d& arrival,
                     Points& out)
{
    const double reach = g_fuzz.m_SubFuzz;
    if (departure.distanceTo(points.front()) <= reach) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            AddPoint(out, points[i]);
        return true;
    }
    if (arrival.distanceTo(points.front()) <= reach || departure.distanceTo(points.back()) <= reach) {
        for (std::size_t i = points.size() - 1; i >= 1; --i)
            AddPoint(out, points[i]);
        return true;
    }
    return false;
}

std::vector<double> CrossingsAt(const LoopPolygon::ring_type& ring, double y)
{
    std::vector<double> xs;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const LoopPoint& p = ring[i];
        const LoopPoint& q = ring[i + 1];
        if ((p.y() > y) != (q.y() > y))
            xs.push_back(p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y()));
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// A point strictly inside the region.  The centroid of a non-convex region
// can lie outside it, in a hole or in another region, and that region would
// then take this one for its island.
AcGePoint2d InsidePoint(const LoopPolygon& polygon, const AcGePoint2d& boxMin, const AcGePoint2d& boxMax)
{
    const auto& ring = polygon.outer();
    if (ring.empty()) {
        CEngineWarnings::Show(L"Critical geometric error!");
        return AcGePoint2d(0.0, 0.0);
    }
    if (ring.size() >= 4 && std::fabs(boost::geometry::area(polygon)) > 0.0) {
        LoopPoint centroid;
        boost::geometry::centroid(polygon, centroid);
        if (boost::geometry::within(centroid, polygon))
            return AcGePoint2d(centroid.x(), centroid.y());
    }
    for (double fraction : kLabelHeights) {
        const double y = boxMin.y + fraction * (boxMax.y - boxMin.y);
        const std::vector<double> xs = CrossingsAt(ring, y);
        // Crossings pair up into stretches inside the region; the widest
        // stretch keeps its midpoint furthest from the boundary.
        std::size_t best = xs.size();
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            if (best == xs.size() || xs[i + 1] - xs[i] > xs[best + 1] - xs[best])
                best = i;
        if (best == xs.size())
            continue;
        const LoopPoint mid((xs[best] + xs[best + 1]) * 0.5, y);
        if (boost::geometry::within(mid, polygon))
            return AcGePoint2d(mid.x(), mid.y());
    }
    return AcGePoint2d(ring.front().x(), ring.front().y());
}

// Whether the parts of curves that a cycle of pieces measures join end to
// end: each begins where the one before it ended, so that together they
// are one closed path, however far it strays from the pieces themselves
// (a spline cut where it turns back is cut off its curve).
template <class Entries>
bool MeasuresJoin(const Entries& entries, std::size_t from, std::size_t to, double tolerance)
{
    for (std::size_t k = from; k < to; ++k) {
        const CKrvBoundaryNode& entry = *entries[k];
        const CKrvBoundaryNode& next = *entries[k + 1 < to ? k + 1 : from];
        const AcGePoint2d end = MeasuredEnd(*entry.m_Element, entry.m_FarEnd);
        const AcGePoint2d start = MeasuredEnd(*next.m_Element, next.HomeEnd());
        if (!(end.distanceTo(start) <= tolerance))
            return false;
    }
    return true;
}

// Whether the ring through these pieces samples one closed path along the
// curves they measure: each piece starts and ends on its curve, or the
// parts of the curves join end to end.
template <class Entries>
bool SamplesItsCurves(const Entries& entries, std::size_t from, std::size_t to)
{
    bool onCurves = true;
    for (std::size_t k = from; k < to && onCurves; ++k)
        onCurves = PieceEndsOnItsCurve(*entries[k]->m_Element, g_fuzz.m_ElementalFuzz);
    return onCurves || MeasuresJoin(entries, from, to, g_fuzz.m_ElementalFuzz);
}

double ChooseFigure(double ringFigure, double measured)
{
    const bool ringValid = ringFigure > 0.0;
    const bool measuredValid = measured > 0.0;
    if (ringValid && measuredValid)
        return std::fabs(ringFigure - measured) < kMeasureAgreement * measured ? measured : ringFigure;
    if (ringValid)
        return ringFigure;
    return measuredValid ? measured : -1.0;
}

// The vertex list of one closed element.  A curve that closes only within
// the tolerance has none of its own; its points are its outline then.
void ElementOutline(const CKrvElement& element, VertexList& vertices)
{
    element.HorizontalExtremes(vertices);
    if (!vertices.empty() || !EndsMeet(element))
        return;
    std::deque<AcGePoint2d> points;
    ElementPoints(element, points);
    if (points.size() >= 2 && points.front().distanceTo(points.back()) <= g_fuzz.m_ElementalFuzz)
        points.pop_back();
    for (const AcGePoint2d& p : points)
        vertices.emplace_back(p, 0.0);
}

void AppendVertices(const VertexList& vertices, AcGePoint2dArray& points, AcGeDoubleArray& bulges)
{
    for (const auto& vertex : vertices) {
        points.append(vertex.first);
        bulges.append(vertex.second);
    }
    points.append(vertices.front().first);
    bulges.append(vertices.front().second);
}

// The points of a walk in walking order (see BuildPointDeque).
template <typename Points>
void AddPathPoints(const CTracePath& path, Points& points)
{
    if (path.Size() == 1) {
        AcGePoint2d centre;
        double radius = 0.0;
        if (CircleOf(*path.First().m_Element, centre, radius)) {
            CirclePoints(centre, radius, points);
            return;
        }
    }
    // Made at the first walked curve and kept to the next (a deque keeps a
    // block when cleared), so that a ring of many arcs does not allocate
    // per arc, nor one of lines at all.
    std::optional<std::deque<AcGePoint2d>> walked;
    std::optional<std::deque<AcGePoint3d>> divided;
    for (const auto& step : path.ByPosition()) {
        const CKrvBoundaryNode& entry = step.second;
        const CKrvElement& element = *entry.m_Element;
        const AcGePoint2d departure = Flat(element.EndPoint(entry.HomeEnd()));
        switch (element.m_Kind) {
        case kKindLine:
            AddPoint(points, departure);
            break;
        case kKindArc:
        case kKindSpline:
        case kKindEllipse: {
            const AcGePoint2d arrival = Flat(element.EndPoint(entry.m_FarEnd));
            if (!walked) {
                walked.emplace();
                divided.emplace();
            }
            ElementPoints(element, *walked, *divided);
            if (walked->size() < 2) {
                WriteDebugText(
                    (boost::format("\nPointDeque Size: %d, Type: %d") % walked->size() % element.m_Kind).str());
                CEngineWarnings::Show(L"Error 182-12");
                break;
            }
            if (!AddWalkedPoints(*walked, departure, arrival, points))
                CEngineWarnings::Show(L"Error 182-11");
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

CKrvClosedLoop::CKrvClosedLoop(CTracePath& path)
{
    if (path.Size() < 2) {
        CEngineWarnings::Show(L"Error 222-13");
        return;
    }
    m_Serial = ++g_loopSerialCounter;
    m_Path.Swap(path);
    MeasureWalk();
}

CKrvClosedLoop::CKrvClosedLoop(CTracePath& path, int serial, MeasureLater) : m_Serial(serial)
{
    m_Path.Swap(path);
}

void CKrvClosedLoop::MeasureWalk()
{
    AcGePoint2d centre;
    double radius = 0.0;
    // The ring of the point map (BuildPointDeque) taken backwards: the
    // walks run clockwise; backwards, a well-formed ring is
    // counter-clockwise.  The points are gathered on a stack arena while
    // the walk is short and the ring takes them in one allocation, so that
    // the loops of a batch are measured side by side without waiting on
    // the heap.
    alignas(std::max_align_t) unsigned char buffer[16384];
    std::pmr::monotonic_buffer_resource arena(buffer, sizeof buffer);
    std::pmr::vector<LoopPoint> walked(&arena);
    walked.reserve(m_Path.Size());
    AddPathPoints(m_Path, walked);
    auto& ring = m_Polygon.outer();
    ring.clear();
    if (!walked.empty()) {
        ring.reserve(walked.size() + 1);
        ring.assign(walked.rbegin(), walked.rend());
        ring.push_back(ring.front());
    }
    TakeRingMeasures();
    MeasureOuterBoundary();
    m_CurveArea = WalkedArea(m_Path);
    if (m_Path.Size() == 1 && CircleOf(*m_Path.First().m_Element, centre, radius)) {
        m_CurveArea = kPi * radius * radius;
        m_OuterLength = 2.0 * kPi * radius;
    }
    m_LabelPoint = InsidePoint(m_Polygon, m_BoxMin, m_BoxMax);
}

CKrvClosedLoop::CKrvClosedLoop(CKrvElement* element) : m_SingleElement(element)
{
    m_Serial = ++g_loopSerialCounter;
    AcGePoint2d centre;
    double radius = 0.0;
    if (element->m_Kind == kKindCircle && CircleOf(*element, centre, radius)) {
        PointMap points;
        CirclePoints(centre, radius, points);
        RingFromPointMap(points, m_Polygon, true);
        m_SignedArea = kPi * radius * radius;
        m_Perimeter = 2.0 * kPi * radius;
        m_CurveArea = m_SignedArea;
        m_OuterLength = m_Perimeter;
        m_LabelPoint = centre;
        m_BoxMin.set(centre.x - radius, centre.y - radius);
        m_BoxMax.set(centre.x + radius, centre.y + radius);
        return;
    }
    if (!EndsMeet(*element)) {
        CEngineWarnings::Show(L"Error 222-14");
        return;
    }
    std::deque<AcGePoint2d> points;
    ElementPoints(*element, points);
    auto& ring = m_Polygon.outer();
    for (const AcGePoint2d& p : points)
        ring.emplace_back(p.x, p.y);
    // A closed curve's points follow the way it was drawn and need not
    // repeat the first; the ring of every loop is closed and
    // counter-clockwise, or its area, containment tests and island
    // relations would depend on the drawing direction.
    boost::geometry::correct(m_Polygon);
    TakeRingMeasures();
    // An arc that closes within the tolerance stands for its circle, as its
    // outline does.
    if (CircleOf(*element, centre, radius)) {
        m_CurveArea = kPi * radius * radius;
        m_OuterLength = 2.0 * kPi * radius;
    } else {
        m_CurveArea = ClosedElementArea(*element);
        m_OuterLength = element->m_Length;
    }
    m_LabelPoint = InsidePoint(m_Polygon, m_BoxMin, m_BoxMax);
}

CKrvClosedLoop::CKrvClosedLoop(const CKrvClosedLoop& other)
    : m_Polygon(other.m_Polygon),
      m_Path(other.m_Path),
      m_HoleLists(other.m_HoleLists),
      m_SingleElement(other.m_SingleElement),
      m_SignedArea(other.m_SignedArea),
      m_LabelPoint(other.m_LabelPoint),
      m_Perimeter(other.m_Perimeter),
      m_BoxMin(other.m_BoxMin),
      m_BoxMax(other.m_BoxMax),
      m_Mark(other.m_Mark),
      m_IslandFlag(other.m_IslandFlag),
      m_Serial(++g_loopSerialCounter),
      m_OuterLength(other.m_OuterLength),
      m_OuterOnItsCurves(other.m_OuterOnItsCurves),
      m_CurveArea(other.m_CurveArea),
      m_HolesBuilt(other.m_HolesBuilt),
      m_BareMeasured(other.m_BareMeasured),
      m_BareArea(other.m_BareArea),
      m_BareLength(other.m_BareLength)
{
}

void CKrvClosedLoop::TakeRingMeasures()
{
    const auto& ring = m_Polygon.outer();
    if (ring.empty())
        return;
    m_SignedArea = boost::geometry::area(m_Polygon);
    m_Perimeter = boost::geometry::perimeter(m_Polygon);
    boost::geometry::model::box<LoopPoint> box;
    boost::geometry::envelope(m_Polygon, box);
    m_BoxMin.set(box.min_corner().x(), box.min_corner().y());
    m_BoxMax.set(box.max_corner().x(), box.max_corner().y());
}

void CKrvClosedLoop::MeasureOuterBoundary()
{
    // A face that holds a component joined to its boundary by a line, or
    // touching it at a node, is walked in one go: out along the line, round
    // the component and back.  Cut at every node the walk reaches a second
    // time, the walk falls into simple cycles: the holes (clockwise once
    // reversed), the two ways along each joining line (no area), and the
    // outer boundary, the cycle of the largest area.  Its length alone is
    // the perimeter.
    // Taken from a buffer on the stack while the walk is short, which most
    // faces' are, so that the measures of a batch do not wait on the heap.
    alignas(std::max_align_t) unsigned char buffer[4096];
    std::pmr::monotonic_buffer_resource arena(buffer, sizeof buffer);
    std::pmr::vector<const CKrvBoundaryNode*> stack(&arena);
    std::pmr::map<int, std::size_t> reached(&arena);
    reached.emplace(m_Path.First().m_HomeNode, 0);
    double bestArea = 0.0;
    const CKrvBoundaryNode* lastStep = &m_Path.ByPosition().rbegin()->second;
    bool cut = false;
    for (const auto& step : m_Path.ByPosition()) {
        stack.push_back(&step.second);
        const int node = step.second.m_FarNode;
        const auto again = reached.find(node);
        if (again == reached.end()) {
            reached.emplace(node, stack.size());
            continue;
        }
        const std::size_t from = again->second;
        if (!cut && from == 0 && &step.second == lastStep) {
            // A simple cycle, the walk itself: its ring is the loop's own.
            if (m_Polygon.outer().size() >= 4 && m_SignedArea > bestArea) {
                double length = 0.0;
                for (const CKrvBoundaryNode* entry : stack)
                    length += PieceLength(*entry->m_Element);
                m_OuterLength = length;
                m_OuterOnItsCurves = SamplesItsCurves(stack, 0, stack.size());
            }
            return;
        }
        cut = true;
        CTracePath cycle;
        double length = 0.0;
        CTracePath::Position present = 0;
        for (std::size_t k = from; k < stack.size(); ++k) {
            cycle.Insert(static_cast<CTracePath::Position>(k - from), *stack[k], present);
            length += PieceLength(*stack[k]->m_Element);
            if (stack[k]->m_FarNode != node)
                reached.erase(stack[k]->m_FarNode);
        }
        PointMap points;
        BuildPointDeque(cycle, points);
        LoopPolygon ring;
        RingFromPointMap(points, ring, false);
        const double area = ring.outer().size() >= 4 ? boost::geometry::area(ring) : 0.0;
        if (area > bestArea) {
            bestArea = area;
            m_Perimeter = boost::geometry::perimeter(ring);
            m_OuterLength = length;
            m_OuterOnItsCurves = SamplesItsCurves(stack, from, stack.size());
        }
        stack.resize(from);
    }
}

void CKrvClosedLoop::ResetCaches()
{
    m_NetArea = -1.0;
    m_PerimeterCache = -1.0;
}

std::deque<const CKrvClosedLoop*> CKrvClosedLoop::OutermostIslands() const
{
    std::deque<const CKrvClosedLoop*> outermost;
    for (const LoopRef& island : m_Islands)
        outermost.push_back(&*island);
    return outermost;
}

std::deque<const CKrvClosedLoop*> CKrvClosedLoop::AllIslands() const
{
    // Depth first, without recursion: the nesting can be as deep as there
    // are loops.
    std::deque<const CKrvClosedLoop*> all;
    std::vector<std::pair<const CKrvClosedLoop*, std::size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.second == top.first->m_Islands.size()) {
            stack.pop_back();
            continue;
        }
        const CKrvClosedLoop* island = &*top.first->m_Islands[top.second++];
        all.push_back(island);
        stack.emplace_back(island, 0);
    }
    return all;
}

double CKrvClosedLoop::GetArea()
{
    if (m_NetArea != -1.0)
        return m_NetArea;
    // The ring's figure and the curves' own, each less its holes: the
    // islands that lie in no other island of this one.
    double ringArea = m_SignedArea;
    double curveArea = m_CurveArea;
    for (const LoopRef& island : m_Islands) {
        ringArea -= island->m_SignedArea;
        curveArea -= island->m_CurveArea;
    }
    m_NetArea = ChooseFigure(ringArea, std::isfinite(curveArea) ? curveArea : -1.0);
    return m_NetArea;
}

double CKrvClosedLoop::GetPerimeter()
{
    if (m_PerimeterCache != -1.0)
        return m_PerimeterCache;
    if (m_OuterLength > 0.0) {
        // Where every piece of the outer boundary starts and ends on the
        // curve it measures, or the parts of the curves that the pieces
        // measure join end to end, the ring samples one closed path along
        // the curves, and a ring shorter than the curves only cuts across
        // what they do in between, however much shorter: a spline that
        // wiggles more finely than it is divided gives a ring of a fraction
        // of its length.
        const bool sampled = m_OuterOnItsCurves && m_Perimeter > 0.0 && m_Perimeter <= m_OuterLength;
        m_PerimeterCache = sampled ? m_OuterLength : ChooseFigure(m_Perimeter, m_OuterLength);
        return m_PerimeterCache;
    }
    double area = -1.0;
    double length = -1.0;
    Measure(area, length);
    m_PerimeterCache = ChooseFigure(m_Perimeter, length);
    return m_PerimeterCache;
}

bool CKrvClosedLoop::MeasuresOneCurve() const
{
    if (m_Path.Empty())
        return false;
    const AcGeCurve2d* curve = m_Path.First().m_Element->m_TrueCurve.m_Curve.get();
    if (curve == nullptr)
        return false;
    std::vector<const CKrvBoundaryNode*> entries;
    entries.reserve(m_Path.Size());
    for (const auto& step : m_Path.ByPosition()) {
        if (step.second.m_Element->m_TrueCurve.m_Curve.get() != curve)
            return false;
        entries.push_back(&step.second);
    }
    return MeasuresJoin(entries, 0, entries.size(), g_fuzz.m_ElementalFuzz);
}

void CKrvClosedLoop::Measure(double& area, double& length) const
{
    // The face alone is measured once: its caches are reset once the
    // islands are known, and most faces have none.  A measure that raised
    // a warning is taken again, so that the warning counts every time.
    if (m_HoleLists.empty() && m_BareMeasured) {
        area = m_BareArea;
        length = m_BareLength;
        return;
    }
    const unsigned long warnings = CEngineWarnings::Raised();
    MeasureBoundary(area, length);
    if (m_HoleLists.empty() && CEngineWarnings::Raised() == warnings) {
        m_BareArea = area;
        m_BareLength = length;
        m_BareMeasured = true;
    }
}

void CKrvClosedLoop::MeasureBoundary(double& area, double& length) const
{
    area = -1.0;
    length = -1.0;
    BoundaryEntities entities;
    BuildBoundary(PolylineOnly, entities);
    std::multimap<double, double> measures;
    for (const auto& entity : entities) {
        const auto* polyline = dynamic_cast<const AcDbPolyline*>(entity.get());
        double a = 0.0;
        double endParam = 0.0;
        double l = 0.0;
        if (polyline != nullptr && polyline->getArea(a) == Acad::eOk && polyline->getEndParam(endParam) == Acad::eOk &&
            polyline->getDistAtParam(endParam, l) == Acad::eOk)
            measures.emplace(std::fabs(a), l);
    }
    if (measures.empty())
        return;
    // A multimap: two holes of one area are two holes.
    area = measures.rbegin()->first;
    length = measures.rbegin()->second;
    for (auto it = std::next(measures.rbegin()); it != measures.rend(); ++it)
        area -= it->first;
}

int CKrvClosedLoop::BuildPointDeque(const CTracePath& path, PointMap& points)
{
    points.clear();
    AddPathPoints(path, points);
    return kKrvDone;
}

int RingFromPointMap(const PointMap& points, LoopPolygon& polygon, bool forward)
{
    auto& ring = polygon.outer();
    ring.clear();
    if (points.empty())
        return kKrvDone;
    if (forward)
        for (const auto& p : points)
            ring.emplace_back(p.second.x, p.second.y);
    else
        for (auto it = points.rbegin(); it != points.rend(); ++it)
            ring.emplace_back(it->second.x, it->second.y);
    ring.push_back(ring.front());
    return kKrvDone;
}

double ThreePointBulge(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c)
{
    return std::tan(CounterClockwiseAngle(a - c, b - c) / 4.0);
}

int CKrvClosedLoop::PathToVertexList(const CTracePath& path, VertexList& vertices)
{
    if (path.Empty())
        return kKrvDone;
    const CKrvBoundaryNode& first = path.First();
    const AcGePoint2d start = Flat(first.m_Element->EndPoint(first.HomeEnd()));
    const auto last = std::prev(path.ByPosition().end());
    try {
        for (auto step = path.ByPosition().begin(); step != path.ByPosition().end(); ++step) {
            const CKrvBoundaryNode& entry = step->second;
            const CKrvElement& element = *entry.m_Element;
            const AcGePoint2d departure = Flat(element.EndPoint(entry.HomeEnd()));
            switch (element.m_Kind) {
            case kKindLine:
                vertices.emplace_back(departure, 0.0);
                break;
            case kKindArc: {
                const auto* arc = static_cast<const AcGeCircArc2d*>(element.m_Curve.get());
                // Along the arc's own direction when the walk runs from its
                // start to its end; a clockwise arc turns the other way.
                const bool counterClockwise = (entry.m_FarEnd == 1) != arc->isClockWise();
                double bulge = entry.m_FarEnd == 1 ? element.ArcBulge() : -element.ArcBulge();
                // The last arc is made to end exactly at the first vertex.
                if (step == last)
                    bulge = counterClockwise ? ThreePointBulge(departure, start, arc->center())
                                             : -ThreePointBulge(start, departure, arc->center());
                vertices.emplace_back(departure, bulge);
                break;
            }
            case kKindSpline:
            case kKindEllipse: {
                const AcGePoint2d arrival = Flat(element.EndPoint(entry.m_FarEnd));
                std::deque<AcGePoint2d> samples;
                CopyPointsFromAny(element, samples);
                if (samples.size() < 2) {
                    CEngineWarnings::Show(L"Error 181-12");
                    break;
                }
                PointMap walked;
                if (!AddWalkedPoints(samples, departure, arrival, walked)) {
                    CEngineWarnings::Show(L"Error 181-11");
                    break;
                }
                for (const auto& p : walked)
                    vertices.emplace_back(Flat(p.second), 0.0);
                break;
            }
            default:
                break;
            }
            PollAbort();
        }
    } catch (const krv_exception&) {
        vertices.clear();
        throw;
    }
    return kKrvDone;
}

void CKrvClosedLoop::OutlineVertices(VertexList& vertices) const
{
    vertices.clear();
    // A loop that could not be built has no outline to give.
    if (m_Polygon.outer().empty())
        return;
    if (m_SingleElement != nullptr)
        ElementOutline(*m_SingleElement, vertices);
    else if (m_Path.Size() > 1)
        PathToVertexList(m_Path, vertices);
    else if (m_Path.Size() == 1)
        ElementOutline(*m_Path.First().m_Element, vertices);
}

int CKrvClosedLoop::BuildBoundary(int mode, BoundaryEntities& out) const
{
    VertexList outline;
    OutlineVertices(outline);
    if (outline.empty())
        return kKrvDone;
    if (mode == HatchAndPolyline || mode == HatchOnly)
        MakeSolidHatch(outline, out);
    if (mode == HatchAndPolyline || mode == PolylineOnly) {
        MakeBoundaryPolyline(outline, out);
        for (const VertexList& hole : m_HoleLists)
            MakeBoundaryPolyline(hole, out);
    }
    return kKrvDone;
}

int CKrvClosedLoop::MakeSolidHatch(const VertexList& outline, BoundaryEntities& out) const
{
    if (outline.empty())
        return kKrvDone;
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal(AcGeVector3d::kZAxis);
    hatch->setElevation(0.0);
    hatch->setAssociative(false);
    hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    hatch->setHatchStyle(AcDbHatch::kNormal);
    AcGePoint2dArray points;
    AcGeDoubleArray bulges;
    AppendVertices(outline, points, bulges);
    hatch->appendLoop(AcDbHatch::kExternal, points, bulges);
    for (const VertexList& hole : m_HoleLists) {
        if (hole.empty())
            continue;
        AcGePoint2dArray holePoints;
        AcGeDoubleArray holeBulges;
        AppendVertices(hole, holePoints, holeBulges);
        hatch->appendLoop(AcDbHatch::kDefault, holePoints, holeBulges);
    }
    hatch->evaluateHatch(false);
    out.push_back(std::move(hatch));
    return kKrvDone;
}

int MakeBoundaryPolyline(const VertexList& vertices, BoundaryEntities& out)
{
    if (vertices.empty())
        return kKrvDone;
    auto polyline = std::make_unique<AcDbPolyline>(static_cast<unsigned int>(vertices.size()));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        polyline->addVertexAt(static_cast<unsigned int>(i), vertices[i].first, 0.0, -1.0, -1.0);
        polyline->setBulgeAt(static_cast<int>(i), vertices[i].second);
    }
    polyline->setClosed(true);
    out.push_back(std::move(polyline));
    return kKrvDone;
}

int CKrvClosedLoop::BuildIslandBoundaries()
{
    std::vector<CKrvElement*> singles;
    std::vector<CKrvElement*> pool;
    std::vector<PointMap> contours;
    ContourEnclosures enclosures;
    CBoundaryNodeGraph graph;
    // Only the outermost islands are holes: a closed curve or a region
    // inside an island lies in a hole already cut, and a hole list of its
    // own would subtract it a second time.
    for (const LoopRef& island : m_Islands) {
        if (island->m_SingleElement != nullptr)
            singles.push_back(island->m_SingleElement);
        else
            for (const auto& step : island->m_Path.ByPosition())
                pool.push_back(step.second.m_Element);
        PollAbort();
    }
    for (CKrvElement* single : singles) {
        m_HoleLists.emplace_back();
        ElementOutline(*single, m_HoleLists.back());
    }
    m_HolesBuilt = true;
    if (pool.empty())
        return kKrvDone;
    // Touching islands share elements; each goes into the graph once.
    std::sort(pool.begin(), pool.end(), ElementNumberLess());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    BuildNodeGraph(pool, graph);
    CResumableWalk walk(graph, TurnOutline);
    while (!graph.IsEmpty()) {
        CTracePath path;
        std::uint8_t closedLate = 0;
        CKrvBoundaryNode closing;
        walk.Trace(path, closedLate, closing);
        if (path.Empty())
            break;
        graph.RemovePathEdges(path);
        if (path.Size() > 1) {
            PointMap contour;
            BuildPointDeque(path, contour);
            AddContour(std::move(contour), contours, enclosures);
            m_HoleLists.emplace_back();
            PathToVertexList(path, m_HoleLists.back());
        }
        DropComponentsInside(graph, contours, enclosures);
        PollAbort();
    }
    return kKrvDone;
}
