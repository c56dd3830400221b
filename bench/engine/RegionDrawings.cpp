#include "bench/engine/RegionDrawings.h"

#include <cmath>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

void AddSegment(CRegionDrawing& drawing, double x1, double y1, double x2, double y2)
{
    drawing.m_Segments.push_back(CBenchSegment{x1, y1, x2, y2});
}

void AddSquare(CRegionDrawing& drawing, double x, double y, double side)
{
    AddSegment(drawing, x, y, x + side, y);
    AddSegment(drawing, x + side, y, x + side, y + side);
    AddSegment(drawing, x + side, y + side, x, y + side);
    AddSegment(drawing, x, y + side, x, y);
}

}

CRegionDrawing MakeCellGrid(long segments)
{
    // A grid of k x k cells has 2k(k + 1) sides.
    long k = 1;
    while (2 * k * (k + 1) < segments)
        ++k;
    CRegionDrawing drawing;
    drawing.m_Family = "grid";
    drawing.m_Size = segments;
    drawing.m_Segments.reserve(static_cast<std::size_t>(2 * k * (k + 1)));
    for (long i = 0; i <= k; ++i) {
        for (long j = 0; j < k; ++j) {
            AddSegment(drawing, double(j), double(i), double(j + 1), double(i));
            AddSegment(drawing, double(i), double(j), double(i), double(j + 1));
        }
    }
    drawing.m_ExpectedRegions = k * k;
    drawing.m_ExpectedArea = double(k) * double(k);
    return drawing;
}

CRegionDrawing MakeCrossingLines(long intersections)
{
    const long m = std::lround(std::sqrt(double(intersections)));
    CRegionDrawing drawing;
    drawing.m_Family = "crossing";
    drawing.m_Size = intersections;
    // Every line runs past the outermost crossing, so each end is a dangle
    // that both sides must prune and every node is a crossing.  The
    // automatic tolerance is the line length / 1800, over half a cell at
    // 1000 lines: two cells of overhang keep the dangles longer than it, so
    // that it neither collapses them nor joins their ends.
    const double overhang = 2.0;
    const double low = -overhang;
    const double high = double(m - 1) + overhang;
    for (long i = 0; i < m; ++i) {
        AddSegment(drawing, low, double(i), high, double(i));
        AddSegment(drawing, double(i), low, double(i), high);
    }
    drawing.m_ExpectedRegions = (m - 1) * (m - 1);
    drawing.m_ExpectedArea = double(m - 1) * double(m - 1);
    return drawing;
}

CRegionDrawing MakeRandomSegments(long segments, std::uint32_t seed)
{
    CRegionDrawing drawing;
    drawing.m_Family = "random";
    drawing.m_Size = segments;
    drawing.m_DifferenceCause = "tolerance: ends within m_MainFuzz of a segment are joined to it";
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> position(0.0, kRandomSide);
    std::uniform_real_distribution<double> angle(0.0, kPi);
    const double half = 0.5 * 3.0 * kRandomSide / std::sqrt(double(segments));
    drawing.m_Segments.reserve(static_cast<std::size_t>(segments));
    for (long i = 0; i < segments; ++i) {
        const double x = position(random);
        const double y = position(random);
        const double a = angle(random);
        const double dx = half * std::cos(a);
        const double dy = half * std::sin(a);
        AddSegment(drawing, x - dx, y - dy, x + dx, y + dy);
    }
    return drawing;
}

CRegionDrawing MakeIslands(long islands)
{
    long columns = 1;
    while (columns * columns < islands)
        ++columns;
    CRegionDrawing drawing;
    drawing.m_Family = "islands";
    drawing.m_Size = islands;
    const double side = 2.0 * double(columns) + 1.0;
    AddSquare(drawing, 0.0, 0.0, side);
    for (long i = 0; i < islands; ++i)
        AddSquare(drawing, 1.0 + 2.0 * double(i % columns), 1.0 + 2.0 * double(i / columns), 1.0);
    // The big face's net area and the islands together cover the big square.
    drawing.m_ExpectedRegions = islands + 1;
    drawing.m_ExpectedArea = side * side;
    return drawing;
}

CRegionDrawing MakeRandomCircles(long circles, std::uint32_t seed)
{
    CRegionDrawing drawing;
    drawing.m_Family = "circles";
    drawing.m_Size = circles;
    drawing.m_DifferenceCause =
        "tolerance: circles within m_MainFuzz of touching are joined; sampling: GEOS's circles are polygons";
    const double missing = (2.0 * kPi / kCircleChords) * (2.0 * kPi / kCircleChords) / 6.0;
    drawing.m_AreaTolerance = 2.5 * missing;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> position(0.0, kRandomSide);
    // Radii around half the mean spacing: each circle crosses a handful of
    // others, and some lie inside bigger ones.
    const double mean = 0.5 * kRandomSide / std::sqrt(double(circles));
    std::uniform_real_distribution<double> radius(0.5 * mean, 1.5 * mean);
    drawing.m_Circles.reserve(static_cast<std::size_t>(circles));
    for (long i = 0; i < circles; ++i) {
        const double x = position(random);
        const double y = position(random);
        drawing.m_Circles.push_back(CBenchCircle{x, y, radius(random)});
    }
    return drawing;
}
