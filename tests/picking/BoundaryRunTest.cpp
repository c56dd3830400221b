// The boundary run from drawing entities to regions: the selection step on a
// pick-first selection, then the pass, as a command runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/CDataDialogController.h"
#include "core/CSettingsData.h"
#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbLine.h"
#include "picking/BoundaryRun.h"
#include "picking/CDivData.h"
#include "picking/CRunWorkers.h"
#include "picking/EntityCollection.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class BoundaryRunTest : public PickingTest {
protected:
    void TearDown() override
    {
        SetAbortPollHook(nullptr);
        g_settings.reset();
        PickingTest::TearDown();
    }

    AcDbObjectId Line(const AcGePoint3d& a, const AcGePoint3d& b) { return AddEntity(new AcDbLine(a, b)); }

    // The four sides of a square with corner (x, y), side s, at height z.
    void Square(std::vector<AcDbObjectId>& ids, double x, double y, double s, double z = 0.0)
    {
        const AcGePoint3d p[4] = {{x, y, z}, {x + s, y, z}, {x + s, y + s, z}, {x, y + s, z}};
        for (int i = 0; i < 4; ++i)
            ids.push_back(Line(p[i], p[(i + 1) % 4]));
    }

    // What a command does between its prompt and its pick mode.
    struct Result {
        int status = 0;
        int runStatus = 0;
        std::vector<double> areas;
        AcGePlane plane;
    };

    // The hook, when given, sees the polls of the pass alone.
    Result Run(const std::vector<AcDbObjectId>& ids, AbortPollHook hook = nullptr)
    {
        SetPickFirst(ids);
        CDivData context;
        Result result;
        EXPECT_EQ(CollectSelectedEntities(context), 1);
        SetAbortPollHook(std::move(hook));
        result.status = RunBoundaryPass(context);
        SetAbortPollHook(nullptr);
        RequestAbort(false);
        result.runStatus = g_runStatus;
        result.plane = context.m_WorkPlane;
        for (CKrvClosedLoop& region : context.m_Regions)
            result.areas.push_back(region.GetArea());
        std::sort(result.areas.begin(), result.areas.end());
        EXPECT_TRUE(context.MainMap.Empty());
        return result;
    }

    static void ExpectAreas(const std::vector<double>& obtained, const std::vector<double>& expected)
    {
        ASSERT_EQ(obtained.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(obtained[i], expected[i], 1e-3 * std::max(1.0, expected[i])) << "region " << i;
    }
};

}

TEST_F(BoundaryRunTest, SquareInSquareWithIslandDetectionOnAndOff)
{
    std::vector<AcDbObjectId> ids;
    Square(ids, 0, 0, 10);
    Square(ids, 3, 3, 4);
    g_settings = std::make_unique<CSettingsData>();

    g_settings->m_IslandDetection = 1;
    Result on = Run(ids);
    EXPECT_EQ(on.status, 100);
    EXPECT_EQ(on.runStatus, 2);
    ExpectAreas(on.areas, {16.0, 84.0});

    g_settings->m_IslandDetection = 0;
    Result off = Run(ids);
    ExpectAreas(off.areas, {100.0});
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(BoundaryRunTest, ClosedCurvesAloneAreRegions)
{
    // An ellipse is a region by itself; a circle enters the graph as two half
    // arcs and comes back from the tracing.
    const AcDbObjectId ellipse = AddEntity(new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis,
                                                           AcGeVector3d(4, 0, 0), 0.5, 0.0, 2 * kPi));
    const AcDbObjectId circle = AddEntity(new AcDbCircle(AcGePoint3d(20, 0, 0), AcGeVector3d::kZAxis, 3.0));
    // The ellipse is measured on the curve, not on its sampled ring: pi a b.
    const std::vector<double> alone = Run({ellipse}).areas;
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NEAR(alone[0], kPi * 8, 1e-9 * kPi * 8);
    ExpectAreas(Run({circle}).areas, {kPi * 9});
    const std::vector<double> both = Run({ellipse, circle}).areas;
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NEAR(both[0], kPi * 8, 1e-9 * kPi * 8);
    EXPECT_NEAR(both[1], kPi * 9, 1e-9 * kPi * 9);
}

TEST_F(BoundaryRunTest, ASingleLineSpansNoPlane)
{
    const Result result = Run({Line(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 1, 0))});
    EXPECT_EQ(result.status, 700);
    EXPECT_EQ(result.runStatus, 1);
    EXPECT_TRUE(result.areas.empty());
    ASSERT_EQ(m_Warnings.size(), 1u);
    EXPECT_EQ(m_Warnings[0], L"Closed area was not found!");
}

// Areas are sums of products of coordinates: a drawing whose coordinates or
// lengths come near the square root of the largest double cannot be
// measured and is refused with one warning, and no figure that is not
// finite ever comes out.  Below that it is measured as any other.
TEST_F(BoundaryRunTest, ADrawingTooLargeForDoublePrecisionIsRefusedWithOneWarning)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<AcDbObjectId>&)> make;
        double area;  // 0: refused
    };
    const std::vector<Case> cases = {
        {"square of side 1e100", [&](std::vector<AcDbObjectId>& ids) { Square(ids, 0, 0, 1e100); }, 1e200},
        {"square of side 1e154", [&](std::vector<AcDbObjectId>& ids) { Square(ids, 0, 0, 1e154); }, 0},
        {"square of side 2e154", [&](std::vector<AcDbObjectId>& ids) { Square(ids, 0, 0, 2e154); }, 0},
        {"unit square at 1e155", [&](std::vector<AcDbObjectId>& ids) { Square(ids, 1e155, 0, 1); }, 0},
        {"ellipse with a major axis of 1e155",
         [&](std::vector<AcDbObjectId>& ids) {
             ids.push_back(AddEntity(
                 new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(1e155, 0, 0), 0.5)));
         },
         0},
        {"ellipse centred at 1e155",
         [&](std::vector<AcDbObjectId>& ids) {
             ids.push_back(AddEntity(
                 new AcDbEllipse(AcGePoint3d(1e155, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5)));
         },
         0},
    };
    for (const Case& c : cases) {
        m_Warnings.clear();
        std::vector<AcDbObjectId> ids;
        c.make(ids);
        const Result result = Run(ids);
        if (c.area > 0.0) {
            ASSERT_EQ(result.areas.size(), 1u) << c.name;
            EXPECT_NEAR(result.areas[0], c.area, 1e-9 * c.area) << c.name;
            EXPECT_TRUE(m_Warnings.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(result.status, 700) << c.name;
        EXPECT_TRUE(result.areas.empty()) << c.name;
        ASSERT_EQ(m_Warnings.size(), 1u) << c.name;
        EXPECT_EQ(m_Warnings[0], kTooLargeToMeasure) << c.name;
    }
}

// An arc whose start and end angles are equal is the host's full circle,
// at every angle it may start at, also once moved onto the work plane.
TEST_F(BoundaryRunTest, AnArcOfEqualAnglesIsAFullCircleAtEveryAngle)
{
    for (int degrees = 0; degrees <= 360; degrees += 5) {
        const double angle = degrees * kPi / 180.0;
        const AcDbObjectId arc = AddEntity(new AcDbArc(AcGePoint3d(3, 4, 0), 2.0, angle, angle));
        const Result result = Run({arc});
        ASSERT_EQ(result.areas.size(), 1u) << degrees << " degrees";
        EXPECT_NEAR(result.areas[0], 4.0 * kPi, 1e-9) << degrees << " degrees";
    }
}

TEST_F(BoundaryRunTest, OpenLinesWithoutRegionWarnAndKeepTheStatus)
{
    std::vector<AcDbObjectId> ids = {Line(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)),
                                     Line(AcGePoint3d(5, 0, 0), AcGePoint3d(5, 5, 0))};
    const Result result = Run(ids);
    EXPECT_EQ(result.status, 100);
    EXPECT_EQ(result.runStatus, 1);
    EXPECT_TRUE(result.areas.empty());
    ASSERT_EQ(m_Warnings.size(), 1u);
    EXPECT_EQ(m_Warnings[0], L"Closed area was not found!");
}

TEST_F(BoundaryRunTest, TheLaterOfTwoEqualPlanesIsTheWorkPlane)
{
    // Three curves at height 0 and three at height 5: the group found later
    // in the curve list wins, and the other is projected onto it.
    const std::vector<AcDbObjectId> low = {Line(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)),
                                           Line(AcGePoint3d(4, 0, 0), AcGePoint3d(0, 3, 0)),
                                           Line(AcGePoint3d(0, 3, 0), AcGePoint3d(0, 0, 0))};
    const std::vector<AcDbObjectId> high = {Line(AcGePoint3d(10, 0, 5), AcGePoint3d(12, 0, 5)),
                                            Line(AcGePoint3d(12, 0, 5), AcGePoint3d(10, 2, 5)),
                                            Line(AcGePoint3d(10, 2, 5), AcGePoint3d(10, 0, 5))};
    std::vector<AcDbObjectId> ids = low;
    ids.insert(ids.end(), high.begin(), high.end());
    const Result result = Run(ids);
    EXPECT_NEAR(result.plane.pointOnPlane().z, 5.0, 1e-9);
    EXPECT_NEAR(result.plane.normal().z, 1.0, 1e-12);
    ExpectAreas(result.areas, {2.0, 6.0});
}

TEST_F(BoundaryRunTest, DownwardPlanesGiveAnUpwardWorkPlaneAndTheSameRegions)
{
    // Circles drawn with normal -Z: the plane turns up, the geometry stays.
    const AcDbObjectId a = AddEntity(new AcDbCircle(AcGePoint3d(0, 0, 0), -AcGeVector3d::kZAxis, 2.0));
    const AcDbObjectId b = AddEntity(new AcDbCircle(AcGePoint3d(10, 0, 0), -AcGeVector3d::kZAxis, 1.0));
    const Result result = Run({a, b});
    EXPECT_NEAR(result.plane.normal().z, 1.0, 1e-12);
    ExpectAreas(result.areas, {kPi, 4 * kPi});
}

TEST_F(BoundaryRunTest, CancelAtTheLastPollLeavesNoRegionAndNoWarning)
{
    std::vector<AcDbObjectId> ids;
    for (int i = 0; i < 6; ++i)
        Square(ids, 20.0 * i, 0, 10);
    // A first run counts the polls; the second cancels at the last of them,
    // after the faces were traced.
    int polls = 0;
    ASSERT_EQ(Run(ids, [&polls] { ++polls; }).areas.size(), 6u);
    const int total = polls;
    polls = 0;
    const Result result = Run(ids, [&polls, total] {
        if (++polls == total)
            RequestAbort(true);
    });
    EXPECT_EQ(result.status, 100);
    EXPECT_EQ(result.runStatus, 1);
    EXPECT_TRUE(result.areas.empty());
    EXPECT_TRUE(m_Warnings.empty());
}

namespace {

class CSilentView : public IProgressView {
public:
    void PostStageText(int) override {}
    void PostNextFrame() override {}
    void PostElapsedText(const std::wstring&) override {}
    void PostClose() override {}
};

}

// The progress dialog's run of a command, without its window: the run
// context holds the computation's thread while the boundary run works on it,
// and when the run has ended, cancelled or not, neither of its handles
// refers to a thread any more.
TEST_F(BoundaryRunTest, TheRunContextHoldsTheComputationsThreadOnlyWhileItRuns)
{
    std::vector<AcDbObjectId> ids;
    Square(ids, 0, 0, 10);
    Square(ids, 20, 0, 10);
    for (const bool cancel : {false, true}) {
        SetPickFirst(ids);
        CDivData context;
        std::vector<bool> ownThread;
        SetAbortPollHook([&context, &ownThread, cancel] {
            ownThread.push_back(context.m_ComputeThread.get_id() == boost::this_thread::get_id());
            if (cancel)
                RequestAbort(true);
        });
        CSilentView view;
        CRunWorkers workers(context);
        {
            CDataDialogController controller(CDataDialogController::kSelectAndCompute, view, workers, L"T");
            controller.Start();
            controller.Join();
        }
        SetAbortPollHook(nullptr);
        EXPECT_EQ(IsAbortRequested(), cancel);
        RequestAbort(false);
        ASSERT_FALSE(ownThread.empty()) << cancel;
        EXPECT_EQ(std::count(ownThread.begin(), ownThread.end(), false), 0) << cancel;
        if (cancel) {
            EXPECT_EQ(ownThread.size(), 1u) << "the first poll ends the step";
            EXPECT_EQ(g_runStatus, 1);
            EXPECT_TRUE(context.m_Regions.empty());
        } else {
            EXPECT_EQ(g_runStatus, 2);
            EXPECT_EQ(context.m_Regions.size(), 2u);
        }
        EXPECT_FALSE(context.m_SelectThread.joinable()) << cancel;
        EXPECT_FALSE(context.m_ComputeThread.joinable()) << cancel;
    }
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(BoundaryRunTest, ASmallRoundColumnInALargeRoomMeasuresTrue)
{
    // The column's arcs are short against the room's walls: the ring of
    // its face must still follow the circle, or the face measures a tenth
    // too small while the room subtracts the true disc.
    std::vector<AcDbObjectId> ids;
    Square(ids, 0, 0, 16);
    ids.push_back(AddEntity(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 0.1)));
    const Result result = Run(ids);
    const double disc = kPi * 0.01;
    ASSERT_EQ(result.areas.size(), 2u);
    EXPECT_NEAR(result.areas[0], disc, disc * 1e-3);
    EXPECT_NEAR(result.areas[1], 256.0 - disc, 1e-3);
}
