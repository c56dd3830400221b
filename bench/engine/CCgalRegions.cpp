#include "bench/engine/CCgalRegions.h"

#include <CGAL/Arr_circle_segment_traits_2.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/engine/PeakMemory.h"

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using SegmentTraits = CGAL::Arr_segment_traits_2<Kernel>;
using SegmentArrangement = CGAL::Arrangement_2<SegmentTraits>;
using CircleTraits = CGAL::Arr_circle_segment_traits_2<Kernel>;
using CircleArrangement = CGAL::Arrangement_2<CircleTraits>;

constexpr double kPi = 3.14159265358979323846;
// The engine drops every loop whose area is below this before it looks for
// islands; the same floor on the outer boundaries keeps the counts
// comparable.
constexpr double kSmallestRegion = 1e-5;

struct CPoint {
    double x, y;
};

// Twice the signed area left of a run of straight edges, relative to its
// first point so that far coordinates lose nothing.
class CShoelace {
public:
    void Add(const CPoint& from, const CPoint& to)
    {
        if (!m_HasOrigin) {
            m_Origin = from;
            m_HasOrigin = true;
        }
        m_Twice += (from.x - m_Origin.x) * (to.y - m_Origin.y) - (to.x - m_Origin.x) * (from.y - m_Origin.y);
    }
    // A circular arc from `from` to `to` about `centre` turning through
    // `sweep` (counter-clockwise positive): the chord and the circular
    // segment between chord and arc.
    void AddArc(const CPoint& from, const CPoint& to, double radius, double sweep)
    {
        Add(from, to);
        m_Twice += radius * radius * (sweep - std::sin(sweep));
    }
    double Area() const { return 0.5 * m_Twice; }

private:
    CPoint m_Origin{0.0, 0.0};
    bool m_HasOrigin = false;
    double m_Twice = 0.0;
};

template <class Point>
CPoint ToDouble(const Point& p)
{
    return CPoint{CGAL::to_double(p.x()), CGAL::to_double(p.y())};
}

// The area inside one boundary of a face (positive whichever way it runs).
template <class Circulator>
double SegmentBoundaryArea(Circulator first)
{
    CShoelace area;
    Circulator edge = first;
    do {
        area.Add(ToDouble(edge->source()->point()), ToDouble(edge->target()->point()));
    } while (++edge != first);
    return std::fabs(area.Area());
}

double Angle(const CPoint& p, const CPoint& centre)
{
    return std::atan2(p.y - centre.y, p.x - centre.x);
}

template <class Circulator>
double CircleBoundaryArea(Circulator first)
{
    CShoelace area;
    Circulator edge = first;
    do {
        const CPoint from = ToDouble(edge->source()->point());
        const CPoint to = ToDouble(edge->target()->point());
        const auto& curve = edge->curve();
        if (curve.is_linear()) {
            area.Add(from, to);
        } else {
            const auto& circle = curve.supporting_circle();
            const CPoint centre = ToDouble(circle.center());
            const double radius = std::sqrt(CGAL::to_double(circle.squared_radius()));
            // The edge runs along its curve or against it; the curve turns
            // the way its orientation says, through at most half a turn
            // (it is x-monotone).
            const bool along = (edge->direction() == CGAL::ARR_LEFT_TO_RIGHT) == curve.is_directed_right();
            const bool counterClockwise = (curve.orientation() == CGAL::COUNTERCLOCKWISE) == along;
            double sweep = counterClockwise ? Angle(to, centre) - Angle(from, centre)
                                            : Angle(from, centre) - Angle(to, centre);
            while (sweep < 0.0)
                sweep += 2.0 * kPi;
            while (sweep > 2.0 * kPi)
                sweep -= 2.0 * kPi;
            area.AddArc(from, to, radius, counterClockwise ? sweep : -sweep);
        }
    } while (++edge != first);
    return std::fabs(area.Area());
}

// Every bounded face whose outer boundary encloses at least the floor,
// measured as its outer area minus its holes.
template <class Arrangement, class Measure>
void MeasureFaces(const Arrangement& arrangement, Measure measure, CRegionFigures& figures)
{
    long dropped = 0;
    for (auto face = arrangement.faces_begin(); face != arrangement.faces_end(); ++face) {
        if (face->is_unbounded() || face->is_fictitious())
            continue;
        const double outer = measure(face->outer_ccb());
        if (outer < kSmallestRegion) {
            ++dropped;
            continue;
        }
        double holes = 0.0;
        for (auto hole = face->inner_ccbs_begin(); hole != face->inner_ccbs_end(); ++hole)
            holes += measure(*hole);
        figures.m_Area += outer - holes;
        ++figures.m_Regions;
    }
    figures.m_Dropped = dropped;
}

}

CRegionFigures CCgalRegions::Run(const CRegionDrawing& drawing)
{
    CRegionFigures figures;
    if (!drawing.m_Segments.empty() && !drawing.m_Circles.empty()) {
        figures.m_Note = "CGAL: drawings that mix segments and circles are not measured";
        return figures;
    }
    CPeakMemory memory;
    memory.Start();
    const auto start = std::chrono::steady_clock::now();
    if (drawing.m_Circles.empty()) {
        auto arrangement = std::make_unique<SegmentArrangement>();
        std::vector<SegmentTraits::Curve_2> segments;
        segments.reserve(drawing.m_Segments.size());
        for (const CBenchSegment& s : drawing.m_Segments)
            segments.emplace_back(Kernel::Point_2(s.x1, s.y1), Kernel::Point_2(s.x2, s.y2));
        CGAL::insert(*arrangement, segments.begin(), segments.end());
        MeasureFaces(
            *arrangement, [](auto first) { return SegmentBoundaryArea(first); }, figures);
        figures.m_Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.m_PeakBytes = memory.Growth();
    } else {
        auto arrangement = std::make_unique<CircleArrangement>();
        std::vector<CircleTraits::Curve_2> circles;
        circles.reserve(drawing.m_Circles.size());
        for (const CBenchCircle& c : drawing.m_Circles) {
            // The squared radius is exact in the kernel's numbers.
            const Kernel::FT radius(c.r);
            circles.emplace_back(Kernel::Circle_2(Kernel::Point_2(c.cx, c.cy), radius * radius));
        }
        CGAL::insert(*arrangement, circles.begin(), circles.end());
        MeasureFaces(
            *arrangement, [](auto first) { return CircleBoundaryArea(first); }, figures);
        figures.m_Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.m_PeakBytes = memory.Growth();
    }
    return figures;
}
