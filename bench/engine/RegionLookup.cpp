/*
 * Measures how long it takes to pack a region index and to ask it for the region under a point, on
 * a grid of unit cells where the right answer follows from the point alone. The engine finds the
 * grid's regions and hands them to a callback, which does the measuring while filling the figures.
 * Packing is timed first, then batches of random points are looked up in the index as last packed.
 */
#include "bench/engine/RegionLookup.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "bench/engine/RegionDrawings.h"
#include "picking/CDivData.h"
#include "picking/CRegionIndex.h"

namespace {

constexpr int kBuilds = 3;
constexpr int kBatches = 5;
constexpr long kBatchPoints = 100000;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The answer is right when it is the cell whose lower left corner is the
// point rounded down.
bool IsCellUnder(const CKrvClosedLoop* region, const AcGePoint2d& point)
{
    if (region == nullptr)
        return false;
    // For the point (3.4, 7.8) the box must start at (3, 7) and the signed area must be +1, so a
    // bigger region with the same corner, or a loop of area -1, counts as wrong.
    return std::fabs(region->m_BoxMin.x - std::floor(point.x)) < 1e-9 &&
           std::fabs(region->m_BoxMin.y - std::floor(point.y)) < 1e-9 && std::fabs(region->SignedArea() - 1.0) < 1e-9;
}

}

CLookupFigures TimeRegionLookup(CEngineRegions& engine, long regions)
{
    // 100000 regions give side 317, so 100489 cells; 2 * 317 * 318 = 201612 segments is just the
    // count at which MakeCellGrid stops at k = 317.
    long side = 1;
    while (side * side < regions)
        ++side;
    const CRegionDrawing grid = MakeCellGrid(2 * side * (side + 1));
    CLookupFigures figures;
    engine.Run(grid, [&figures, side](CDivData& context) {
        figures.m_Regions = static_cast<long>(context.m_Regions.size());
        CRegionIndex index;
        std::vector<double> builds;
        for (int i = 0; i < kBuilds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            index.Build(context.m_Regions);
            builds.push_back(Seconds(start));
        }
        figures.m_BuildSeconds = Median(builds);

        std::mt19937 random(7);
        std::uniform_int_distribution<long> cell(0, side - 1);
        // The margin of 0.05 keeps points off the cell sides, where rounding down could name a
        // neighbour.
        std::uniform_real_distribution<double> inside(0.05, 0.95);
        std::vector<double> perPoint;
        for (int batch = 0; batch < kBatches; ++batch) {
            std::vector<AcGePoint2d> points;
            points.reserve(kBatchPoints);
            for (long i = 0; i < kBatchPoints; ++i)
                points.emplace_back(double(cell(random)) + inside(random), double(cell(random)) + inside(random));
            std::vector<const CKrvClosedLoop*> answers(points.size());
            const auto start = std::chrono::steady_clock::now();
            for (std::size_t i = 0; i < points.size(); ++i)
                answers[i] = index.RegionAt(points[i]);
            perPoint.push_back(Seconds(start) / double(points.size()));
            // Checked only after the clock has been read, so the check costs the lookup nothing.
            for (std::size_t i = 0; i < points.size(); ++i)
                figures.m_Wrong += IsCellUnder(answers[i], points[i]) ? 0 : 1;
            figures.m_Points += static_cast<long>(points.size());
        }
        figures.m_LookupSeconds = Median(perPoint);
    });
    return figures;
}
