/*
 * Drives point input without a user: answers are put in the input queue first, then acedGetPoint
 * takes them and returns a status and a point. A monitor registered with the current document
 * records what the call computed on the way, so each test compares the returned point with the
 * monitored one. Queue, system variables and snap hooks are process-wide, which is why the fixture
 * clears them around each test.
 */
#include "host/editor/acedGetPoint.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/app/AcApDocManager.h"
#include "host/editor/AcEdInputPointMonitor.h"
#include "host/editor/InputQueue.h"
#include "host/editor/PointSnap.h"
#include "host/editor/SystemVariables.h"

namespace {

// Records the computed point and the history of every call.
class RecordingMonitor : public AcEdInputPointMonitor
{
public:
    // Copies the values out during the call, so the tests can look at them after acedGetPoint has
    // returned.
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input, AcEdInputPointMonitorResult&) override
    {
        points.push_back(input.computedPoint());
        histories.push_back(input.history());
        return Acad::eOk;
    }

    std::vector<AcGePoint3d> points;
    std::vector<int> histories;
};

class AcedGetPointTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host::InputQueue::instance().clear();
        // The manager is given the address of a fixture member, so TearDown has to unregister it
        // before the fixture is destroyed.
        ASSERT_EQ(curDoc()->inputPointManager()->addPointMonitor(&m_monitor), Acad::eOk);
    }
    void TearDown() override
    {
        curDoc()->inputPointManager()->removePointMonitor(&m_monitor);
        host::InputQueue::instance().clear();
        host::SystemVariables::instance().reset();
        // Null takes the test's lambdas out again, so later tests don't snap to this test's end
        // point.
        host::PointSnap::setOsnapFinder(nullptr);
        host::PointSnap::setPixelSize(nullptr);
    }

    RecordingMonitor m_monitor;
};

// ASSERT_EQ leaves only this helper when it fails; the calling test records the failure and runs
// on.
void SetShort(const wchar_t* name, short value)
{
    resbuf buffer{};
    buffer.restype = RTSHORT;
    buffer.resval.rint = value;
    ASSERT_EQ(acedSetVar(name, &buffer), RTNORM);
}

}

TEST_F(AcedGetPointTest, AnswersByPickTypedPointEnterAndCancel)
{
    struct Case {
        const char* what;
        host::InputEvent::Kind kind;
        const wchar_t* text;
        int status;
        double x, y;
        int monitorCalls; // the monitor sees the answer's point before the call returns
    };
    // Enter and cancel yield no point, so the monitor must stay silent for them. The relative
    // point counts from the base below: (10, 20) plus @1,1 is (11, 21).
    const Case cases[] = {
        {"pick", host::InputEvent::Kind::Pick, L"", RTNORM, 5.0, 6.0, 1},
        {"typed point", host::InputEvent::Kind::Line, L"7,8", RTNORM, 7.0, 8.0, 1},
        {"relative point", host::InputEvent::Kind::Line, L"@1,1", RTNORM, 11.0, 21.0, 1},
        {"enter", host::InputEvent::Kind::Line, L"", RTNONE, 0.0, 0.0, 0},
        {"cancel", host::InputEvent::Kind::Cancel, L"", RTCAN, 0.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        // The monitor lives for the whole test, so without this the counts of earlier cases would
        // add up.
        m_monitor.points.clear();
        if (c.kind == host::InputEvent::Kind::Pick)
            host::InputQueue::instance().pushPick(c.x, c.y, 0.0, false);
        else if (c.kind == host::InputEvent::Kind::Cancel)
            host::InputQueue::instance().pushCancel();
        else
            host::InputQueue::instance().pushLine(c.text);
        const ads_point base = {10.0, 20.0, 0.0};
        ads_point result = {0.0, 0.0, 0.0};
        EXPECT_EQ(acedGetPoint(base, L"\nPick internal point:", result), c.status) << c.what;
        if (c.status == RTNORM) {
            EXPECT_DOUBLE_EQ(result[0], c.x) << c.what;
            EXPECT_DOUBLE_EQ(result[1], c.y) << c.what;
        }
        ASSERT_EQ(static_cast<int>(m_monitor.points.size()), c.monitorCalls) << c.what;
        if (c.monitorCalls > 0) {
            EXPECT_DOUBLE_EQ(m_monitor.points.back().x, c.x) << c.what;
            EXPECT_DOUBLE_EQ(m_monitor.points.back().y, c.y) << c.what;
        }
    }
    // Text that is no point asks again; U+0003 sent to the command line
    // then cancels.
    host::InputQueue::instance().pushLine(L"nonsense");
    acDocManager->sendStringToExecute(curDoc(), L"\x03", false, true, false);
    // May stay unset, because the cancelled call's point is never read.
    ads_point result;
    EXPECT_EQ(acedGetPoint(nullptr, nullptr, result), RTCAN);
}

TEST_F(AcedGetPointTest, SnapModeAndObjectSnapChangeTheComputedPoint)
{
    host::PointSnap::setPixelSize([] { return 0.1; });
    // Stands in for a drawing search. The raw point (2.3, 2.4) is 0.5 from the end point and is
    // caught within the radius of 1; (4, 4) is about 2.83 away and is not.
    host::PointSnap::setOsnapFinder([](const AcGePoint3d& raw, int osmode, double radius, AcGePoint3d& found) {
        // One end point at (2, 2); the aperture of 10 pixels is 1 unit.
        if ((osmode & 1) == 0 || raw.distanceTo(AcGePoint3d(2, 2, 0)) > radius)
            return false;
        found.set(2, 2, 0);
        return true;
    });
    struct Case {
        const char* what;
        short snapmode, osmode;
        double rawX, rawY;
        double x, y;
        int history;
    };
    // With the grid of 0.5, 2.3 is 4.6 steps and 2.4 is 4.8 steps, so both round to step 5, which
    // is 2.5. In the suspended case the end point bit is still set beside 0x4000, and the point
    // must stay raw all the same.
    const Case cases[] = {
        {"no snap", 0, 0, 2.3, 2.4, 2.3, 2.4, 0},
        {"grid of 0.5", 1, 0, 2.3, 2.4, 2.5, 2.5, Acad::eCartSnapped},
        {"end point in the aperture", 0, 1, 2.3, 2.4, 2.0, 2.0, Acad::eOsnapped},
        {"end point out of reach", 0, 1, 4.0, 4.0, 4.0, 4.0, 0},
        {"suspended object snap", 0, 0x4001, 2.3, 2.4, 2.3, 2.4, 0},
    };
    for (const Case& c : cases) {
        SetShort(L"SNAPMODE", c.snapmode);
        SetShort(L"OSMODE", c.osmode);
        m_monitor.points.clear();
        m_monitor.histories.clear();
        host::InputQueue::instance().pushPick(c.rawX, c.rawY, 0.0, false);
        ads_point result;
        ASSERT_EQ(acedGetPoint(nullptr, L"\nPoint:", result), RTNORM) << c.what;
        EXPECT_NEAR(result[0], c.x, 1e-12) << c.what;
        EXPECT_NEAR(result[1], c.y, 1e-12) << c.what;
        ASSERT_EQ(m_monitor.points.size(), 1u) << c.what;
        EXPECT_NEAR(m_monitor.points[0].x, c.x, 1e-12) << c.what;
        // Masks out other history bits, so the case states only which of the two snaps took part.
        EXPECT_EQ(m_monitor.histories[0] & (Acad::eCartSnapped | Acad::eOsnapped), c.history) << c.what;
    }
}
