/*
 * Checks what a CDivData sets up when it is constructed and what it puts back when it is
 * destroyed. Much of that state lives in globals, such as the current context, the abort flag, the
 * temporary block's id and the class names to explode, so the tests open an inner block, look at
 * the globals inside it and look again after it closes. The last test covers the thread handles
 * the object holds when it goes.
 */
#include "picking/CDivData.h"

#include <atomic>

#include <boost/thread/thread.hpp>

#include "core/KrvException.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbLine.h"
#include "host/editor/acedSSGet.h"
#include "picking/EntityCollection.h"
#include "picking/TempBlock.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

class CDivDataTest : public PickingTest {
};

Adesk_Int32 SetLength(const ads_name set)
{
    Adesk_Int32 length = 0;
    acedSSLength(set, &length);
    return length;
}

}

TEST_F(CDivDataTest, ConstructorPreparesTheRunAndDestructorLeavesNoTrace)
{
    const AcDbObjectId locked = AddLayer(L"Frame", true);
    const AcDbObjectId line = AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    SetPickFirst({line});
    // Left set on purpose, so that the check inside the block shows the constructor clearing it.
    RequestAbort(true);
    // The global list may already hold names, so the seven added ones are found relative to its
    // old size: the first at namesBefore, the last at the back.
    const std::size_t namesBefore = g_explodeClassNames.size();
    {
        CDivData context;
        EXPECT_EQ(g_currentRunContext, &context);
        EXPECT_FALSE(IsAbortRequested());
        EXPECT_EQ(g_tempBlockId, FindBlockIdByName(m_Database.get(), kTempBlockName));
        EXPECT_FALSE(g_tempBlockId.isNull());
        EXPECT_EQ(SetLength(context.m_PickFirstSet), 1);
        EXPECT_EQ(context.m_LockedLayers, std::deque<AcDbObjectId>{locked});
        EXPECT_FALSE(IsLayerLocked(locked));
        ASSERT_EQ(g_explodeClassNames.size(), namesBefore + 7);
        EXPECT_EQ(g_explodeClassNames[namesBefore], L"AeccDbLotLine");
        EXPECT_EQ(g_explodeClassNames.back(), L"AcDbZombieEntity");
        EXPECT_EQ(context.m_HighlightWidth, 0.0);
        EXPECT_EQ(context.m_AppliedWidth, 0.0);
    }
    EXPECT_EQ(g_currentRunContext, nullptr);
    EXPECT_TRUE(FindBlockIdByName(m_Database.get(), kTempBlockName).isNull());
    EXPECT_TRUE(IsLayerLocked(locked));
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(CDivDataTest, WithoutPickFirstSelectionTheSetStaysEmpty)
{
    CDivData context;
    EXPECT_EQ(context.m_PickFirstSet[0], 0);
    EXPECT_EQ(context.m_PickFirstSet[1], 0);
    EXPECT_EQ(CollectSelectedEntities(context), 0);
    EXPECT_TRUE(context.MainMap.Empty());
}

TEST_F(CDivDataTest, SecondRunFindsItsOwnTemporaryBlockAfterTheFirstErasedIt)
{
    // Kept beyond the first context's life to show that the second run gets a block of its own.
    AcDbObjectId first;
    {
        CDivData context;
        first = g_tempBlockId;
    }
    CDivData context;
    EXPECT_FALSE(g_tempBlockId.isNull());
    EXPECT_NE(g_tempBlockId, first);
    EXPECT_FALSE(g_tempBlockId.isErased());
}

// The destructor runs on the user-interface thread: a handle that still
// refers to a thread (which the progress dialog would have joined) is let
// go, never waited for, and the thread runs on to its end by itself.
TEST_F(CDivDataTest, DestructorLetsGoOfAThreadStillRunningInsteadOfWaiting)
{
    // Declared outside the block because the worker holds references to both flags and outlives
    // the context; the wait at the end keeps them alive until it has finished.
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    const auto worker = [&release, &finished] {
        // Gives up after 10000 sleeps of 1 ms, about ten seconds, so a destructor that joined
        // would fail the check below instead of hanging.
        for (int waited = 0; !release && waited < 10000; ++waited)
            boost::this_thread::sleep_for(boost::chrono::milliseconds(1));
        finished = true;
    };
    {
        CDivData context;
        context.m_ComputeThread = boost::thread(worker);
        context.m_SelectThread = boost::thread([] {});
    }
    EXPECT_FALSE(finished) << "the destructor did not wait for the thread";
    release = true;
    for (int waited = 0; !finished && waited < 10000; ++waited)
        boost::this_thread::sleep_for(boost::chrono::milliseconds(1));
    EXPECT_TRUE(finished);
}
