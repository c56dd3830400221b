// The point grid: every neighbour within the radius, whatever the radius
// against the cell size, and no crowding of clustered points by an outlier.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/CPointGrid.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/GridOrigins.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

// Compares the point grid's answers with a plain scan over the same points, then pins down its
// origin, the exact radius, its warnings and the empty case. The items carry their index in the
// point list as payload, so answers can be compared by number even though the grid moves the
// coordinates it is given. The origin is recorded per thread and the warnings are collected
// outside the grid, so the tests read both from there after the constructor or the queries have
// run.
class CPointGridTest : public EngineTest {
};

std::vector<CGridItem> Items(const std::vector<AcGePoint2d>& points)
{
    std::vector<CGridItem> items;
    for (std::size_t i = 0; i < points.size(); ++i)
        items.push_back(CGridItem{points[i], i});
    return items;
}

std::vector<std::size_t> Found(const std::vector<CGridItem*>& result)
{
    std::vector<std::size_t> found;
    for (const CGridItem* item : result)
        found.push_back(item->m_Payload);
    // The order in which the grid walks its cells is no part of what is tested; sorted payloads
    // compare directly with the scan, which lists its indices ascending.
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(CPointGridTest, QueriesMatchABruteForceScanForEveryRadius)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::vector<AcGePoint2d> spread;
    for (int i = 0; i < 400; ++i)
        spread.emplace_back(coordinate(random), coordinate(random));
    // A cluster and one far outlier.
    for (int i = 0; i < 50; ++i)
        spread.emplace_back(10.0 + i * 1e-4, 10.0);
    // This is index 450 and the queries step by 7, ending at 448, so the outlier is never the
    // query point: it only stretches the extent the grid has to cover.
    spread.emplace_back(1e7, -1e7);
    // Dense against the margin: cells smaller than the margin.
    std::vector<AcGePoint2d> dense;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 2000; ++i)
        dense.emplace_back(unit(random), unit(random));
    // On the cell borders, neighbours exactly one radius away.
    std::vector<AcGePoint2d> lattice;
    for (int i = 0; i < 400; ++i)
        lattice.emplace_back(i % 20, i / 20);
    // Many coincident points (the ends of curves meeting at one point) with
    // others in their cell: on the same vertical, a hair to the side, and
    // round them.
    std::vector<AcGePoint2d> crowded(300, AcGePoint2d(3.0, 4.0));
    // Adds 300 points to the 300 coincident ones: up to 0.1 above them, up to 1e-4 beside them,
    // and on a circle of radius 0.05, where 100 steps of 0.0628 make almost a full turn.
    for (int i = 1; i <= 100; ++i) {
        crowded.emplace_back(3.0, 4.0 + i * 1e-3);
        crowded.emplace_back(3.0 + i * 1e-6, 4.0);
        crowded.emplace_back(3.0 + 0.05 * std::cos(i * 0.0628), 4.0 + 0.05 * std::sin(i * 0.0628));
    }
    struct Case {
        const std::vector<AcGePoint2d>* points;
        double margin;
    };
    const std::vector<Case> cases = {{&spread, 0.1}, {&spread, 2.0}, {&spread, 0.0},  {&dense, 2.0},
                                     {&lattice, 1.0}, {&crowded, 2.0}, {&crowded, 0.0}};
    for (const Case& c : cases) {
        const std::vector<AcGePoint2d>& points = *c.points;
        const double margin = c.margin;
        for (double radius : {0.0, 0.05, 1.0, 7.5, 40.0}) {
            // Built anew for each radius because the grid's constructor rewrites the items'
            // coordinates; points itself stays as it was for the scan below.
            std::vector<CGridItem> items = Items(points);
            CPointGrid grid(items, margin);
            // With cells smaller than the margin, a query has to look beyond the cells next to its
            // own; this makes sure the dense case really gets there.
            if (&points == &dense) {
                EXPECT_LT(grid.CellSize(), margin);
            }
            std::vector<CGridItem*> result;
            for (std::size_t i = 0; i < points.size(); i += 7) {
                grid.QueryNear(i, radius, result);
                std::vector<std::size_t> expected;
                for (std::size_t j = 0; j < points.size(); ++j) {
                    // The bound is inclusive and the point itself counts. On the lattice with
                    // radius 1, point 0 expects 0, 1 and 20; with radius 0, a coincident point of
                    // the crowded set expects all 300.
                    if (points[j].distanceTo(points[i]) <= radius)
                        expected.push_back(j);
                }
                ASSERT_EQ(expected, Found(result)) << "margin " << margin << " radius " << radius << " point " << i;
            }
        }
    }
}

TEST_F(CPointGridTest, OriginMovesPointsAndBack)
{
    std::vector<CGridItem> items = Items({{3, 4}, {5, 9}, {-2, 7}});
    CPointGrid grid(items, 1.0);
    // The origin is the smallest coordinate less the margin on each axis: x is -2 - 1 = -3 and y
    // is 4 - 1 = 3. The first item (3, 4) is thus stored as (6, 1), and adding the origin gives
    // the old place back.
    const AcGePoint2d origin = CurrentGridOrigin();
    EXPECT_EQ(-3.0, origin.x);
    EXPECT_EQ(3.0, origin.y);
    EXPECT_EQ(6.0, items[0].m_Point.x);
    EXPECT_EQ(1.0, items[0].m_Point.y);
    EXPECT_NEAR(-2.0, items[2].m_Point.x + origin.x, 1e-12);
}

TEST_F(CPointGridTest, DistanceExactlyTheRadiusCountsAndAMissIsWarnedOnce)
{
    std::vector<CGridItem> items = Items({{0, 0}, {3, 4}});
    CPointGrid grid(items, 1.0);
    std::vector<CGridItem*> result;
    EXPECT_EQ(2u, grid.QueryNear(0, 5.0, result));
    std::vector<CGridItem> probes = Items({{100, 100}, {200, 200}});
    // From here the index passed to QueryNear picks a probe, while the points searched are still
    // the grid's own two.
    grid.SetQueryItems(&probes);
    EXPECT_EQ(0u, grid.QueryNear(0, 1.0, result));
    EXPECT_EQ(0u, grid.QueryNear(1, 1.0, result));
    // Two misses leave one warning, that of the first probe; the second is only counted, and comes
    // out as "(1 more)" when Summarise runs.
    ASSERT_EQ(1u, Warnings().size());
    EXPECT_EQ(L"ERROR: querying out in rings found no points at all. Point: (100.000000, 100.000000).",
              Warnings().front());
    CEngineWarnings::Summarise();
    ASSERT_EQ(2u, Warnings().size());
    EXPECT_EQ(L"ERROR: querying out in rings found no points at all. (1 more)\n", Warnings().back());
}

TEST_F(CPointGridTest, EmptyGridRecordsNoOrigin)
{
    // A grid built earlier on this thread may have left an origin, which would make the count at
    // the end wrong whatever the empty grid does.
    g_gridOrigins.erase(CurrentThreadKey());
    std::vector<CGridItem> items;
    CPointGrid grid(items, 1.0);
    std::vector<CGridItem*> result;
    EXPECT_EQ(0u, grid.QueryNear(0, 1.0, result));
    EXPECT_EQ(0u, g_gridOrigins.count(CurrentThreadKey()));
}

}  // namespace
