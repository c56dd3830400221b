// The merge of regions as a boundary run leaves them: walls split at their
// junctions, a curved wall shared by two rooms, and closed curves standing
// free in the rooms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <boost/geometry/algorithms/within.hpp>

#include "core/CSettingsData.h"
#include "core/Globals.h"
#include "engine/loops/LoopMerge.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbPolyline.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "picking/BoundaryRun.h"
#include "picking/CDivData.h"
#include "picking/CRegionIndex.h"
#include "picking/EntityCollection.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A hall of 20 x 10 cut into two rooms by a wall that bulges into the right
// one as a half circle of radius 5; a round column of radius 1 stands in the
// left room and an elliptic table of 1.5 x 1 in the right one.
class RegionMergeTest : public PickingTest {
protected:
    void TearDown() override
    {
        m_Index.Clear();
        m_Context.reset();
        g_settings.reset();
        PickingTest::TearDown();
    }

    void Run(bool islandDetection)
    {
        auto* hall = new AcDbPolyline(4);
        const AcGePoint2d corners[4] = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
        for (unsigned int i = 0; i < 4; ++i)
            hall->addVertexAt(i, corners[i]);
        hall->setClosed(true);
        const std::vector<AcDbObjectId> ids = {
            AddEntity(hall),
            AddEntity(new AcDbArc(AcGePoint3d(10, 5, 0), 5.0, -kPi / 2, kPi / 2)),
            AddEntity(new AcDbCircle(AcGePoint3d(3, 5, 0), AcGeVector3d::kZAxis, 1.0)),
            AddEntity(new AcDbEllipse(AcGePoint3d(17, 5, 0), AcGeVector3d::kZAxis, AcGeVector3d(1.5, 0, 0),
                                      1.0 / 1.5, 0.0, 2 * kPi)),
        };
        g_settings = std::make_unique<CSettingsData>();
        g_settings->m_IslandDetection = islandDetection ? 1 : 0;
        SetPickFirst(ids);
        m_Index.Clear();
        m_Context.reset();
        m_Context = std::make_unique<CDivData>();
        ASSERT_EQ(CollectSelectedEntities(*m_Context), 1);
        ASSERT_EQ(RunBoundaryPass(*m_Context), 100);
        m_Index.Build(m_Context->m_Regions);
    }

    // The region under a drawing point.  The run moved its curves from the
    // work plane onto the XY plane, and the regions lie there.
    LoopRef At(double x, double y) const
    {
        AcGePoint3d origin;
        AcGeVector3d xAxis;
        AcGeVector3d yAxis;
        m_Context->m_WorkPlane.getCoordSystem(origin, xAxis, yAxis);
        const AcGePoint3d onXY =
            AcGeMatrix3d::alignCoordSys(origin, xAxis, yAxis, m_Context->m_WorkPlane.normal(), AcGePoint3d::kOrigin,
                                        AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis) *
            AcGePoint3d(x, y, 0.0);
        const LoopRef* holder = m_Index.HolderAt(AcGePoint2d(onXY.x, onXY.y));
        EXPECT_NE(holder, nullptr) << x << "," << y;
        return holder != nullptr ? *holder : m_Context->m_Regions.end();
    }

    std::unique_ptr<CDivData> m_Context;
    CRegionIndex m_Index;
};

}  // namespace

// The two rooms become one of their summed area, with the column and the
// table as its holes; with island detection off the union counts whole, as
// the rooms did.
TEST_F(RegionMergeTest, TwoRoomsSharingACurvedWall)
{
    struct Case {
        bool islands;
        double area;
        std::size_t holes;
    };
    const Case cases[] = {{true, 200 - kPi - 1.5 * kPi, 2}, {false, 200, 0}};
    for (const Case& c : cases) {
        Run(c.islands);
        LoopSelection rooms = {At(1, 1), At(19, 1)};
        const double summed = rooms[0]->GetArea() + rooms[1]->GetArea();
        EXPECT_NEAR(summed, c.area, 0.05) << "the rooms as the run measured them";
        ElementList store;
        LoopList results;
        ASSERT_EQ(MergeLoopGroups(rooms, store, results, c.islands), 100);
        EXPECT_EQ(rooms.size(), 2u);
        const std::deque<LoopRef> merged = MergedRegions(results);
        ASSERT_EQ(merged.size(), 1u);
        CKrvClosedLoop& hall = *merged.front();
        EXPECT_NEAR(hall.GetArea(), summed, 1e-6 * summed) << "islands " << c.islands;
        EXPECT_NEAR(hall.GetPerimeter(), 60.0, 1e-6);
        EXPECT_EQ(hall.m_Islands.size(), c.holes);
        EXPECT_EQ(results.size(), 1 + c.holes);

        // Picked after the merge: the hall in either room, the column and
        // the table still themselves.
        const CKrvClosedLoop* column = &*At(3, 5);
        for (const LoopRef& room : rooms)
            EXPECT_TRUE(m_Index.Remove(*room));
        for (const LoopRef& region : merged)
            m_Index.Insert(region);
        EXPECT_EQ(&*At(1, 1), &hall);
        EXPECT_EQ(&*At(14, 1), &hall);
        if (c.islands)
            EXPECT_EQ(&*At(3, 5), column);
        else
            EXPECT_EQ(&*At(3, 5), &hall);
    }
    EXPECT_TRUE(m_Warnings.empty());
}
