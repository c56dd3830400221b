/*
 * Runs CDataDialogController against a view that records what is posted to it and workers whose
 * behaviour each test scripts. The usual path is construct, Start, in some tests Cancel, then
 * Join, after which the recordings are compared. A processor clock that jumps forward on each
 * reading replaces real time. The abort flag is global state shared with the workers, so the
 * fixture clears it around each test.
 */
#include "core/CDataDialogController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/thread/thread.hpp>

#include "core/IProgressWorkers.h"
#include "core/KrvException.h"

namespace {

// Posts may come from the controller's threads, so the vectors are filled under a mutex and the
// counters are atomic. The tests read the vectors without the lock, and therefore only after Join.
class CRecordingView : public IProgressView
{
public:
    void PostStageText(int textId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stages.push_back(textId);
    }
    void PostNextFrame() override { ++frames; }
    void PostElapsedText(const std::wstring& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        times.push_back(text);
    }
    void PostClose() override { ++closes; }

    std::vector<int> stages;
    std::vector<std::wstring> times;
    std::atomic<int> frames{0};
    std::atomic<int> closes{0};

private:
    std::mutex m_mutex;
};

enum class Behaviour { kReturn, kUntilAbort, kThrowRuntime, kThrowOtherCode };

class CFakeWorkers : public IProgressWorkers
{
public:
    int CollectSelectedEntities() override
    {
        // Recorded before Behave, so a step that throws or is aborted still appears in calls.
        Record("collect", selectThread);
        Behave(collect);
        return runStatus;
    }
    void ComputeBoundaries() override
    {
        Record("compute", computeThread);
        Behave(compute);
    }
    void MergeSelectedAreas() override
    {
        Record("merge", mergeThread);
        Behave(merge);
    }

    int runStatus = 1;
    Behaviour collect = Behaviour::kReturn;
    Behaviour compute = Behaviour::kReturn;
    Behaviour merge = Behaviour::kReturn;
    // Hands out the address of a member, so the workers object must outlive the controller. With
    // keepThreads false there is no handle to offer, and complete runs are still expected.
    boost::thread* ThreadOf(Step step) override
    {
        if (!keepThreads)
            return nullptr;
        switch (step) {
        case Step::kSelect:
            return &selectThread;
        case Step::kCompute:
            return &computeThread;
        case Step::kMerge:
            return &mergeThread;
        }
        return nullptr;
    }

    std::vector<std::string> calls;
    std::atomic<bool> started{false};
    std::atomic<int> steps{0};
    // With keepThreads, each step's thread goes to its own handle here, and
    // each step records whether its handle is its own thread while it runs.
    bool keepThreads = false;
    boost::thread selectThread;
    boost::thread computeThread;
    boost::thread mergeThread;
    std::vector<bool> ownHandle;

private:
    void Record(const char* name, const boost::thread& handle)
    {
        calls.push_back(name);
        // True only if the controller has stored the running thread in this handle by now; an
        // empty handle has the id of no thread and gives false.
        if (keepThreads)
            ownHandle.push_back(handle.get_id() == boost::this_thread::get_id());
        // Updated after the vectors, because tests poll these two atomics from their own thread to
        // learn that a step is under way.
        ++steps;
        started = true;
    }
    static void Behave(Behaviour behaviour)
    {
        switch (behaviour) {
        case Behaviour::kReturn:
            return;
        case Behaviour::kUntilAbort:
            for (;;) {
                // The loop has no exit of its own: it ends by the exception CheckAbort raises once
                // an abort is requested.
                CheckAbort();
                boost::this_thread::sleep_for(boost::chrono::milliseconds(1));
            }
        case Behaviour::kThrowRuntime:
            throw std::runtime_error("worker failure");
        case Behaviour::kThrowOtherCode:
            ThrowKrvException(19);
        }
    }
};

// A processor clock that runs 10 ms per reading: the display threads see
// time pass however idle the machine is.
std::int64_t FastClock()
{
    // Shared by the display threads and not reset between tests, so only differences between
    // readings matter. Two readings are at least 10 ms apart, enough to change the hundredths.
    static std::atomic<std::int64_t> s_now{0};
    return s_now += 10000000;
}

class CDataDialogControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { RequestAbort(false); }
    void TearDown() override { RequestAbort(false); }
};

TEST_F(CDataDialogControllerTest, ElapsedTimeShowsMinutesSecondsAndHundredths)
{
    struct Row {
        std::int64_t nanoseconds;
        const wchar_t* expected;
    };
    // Hundredths are cut, not rounded: 9999999 ns, just under 10 ms, shows .00. The 290000000 ns
    // row catches floating-point arithmetic, where 0.29 * 100 comes out just below 29 and would be
    // cut to 28. Minutes wrap at the hour, so 3600 s shows 00:00.00.
    const Row rows[] = {
        {0, L"Elapsed time: 00:00.00"},
        {1750000000, L"Elapsed time: 00:01.75"},
        {61250000000, L"Elapsed time: 01:01.25"},
        {3600000000000, L"Elapsed time: 00:00.00"},
        {3599990000000, L"Elapsed time: 59:59.99"},
        {290000000, L"Elapsed time: 00:00.29"},
        {9999999, L"Elapsed time: 00:00.00"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CDataDialogController::FormatElapsedTime(L"Elapsed time:", row.nanoseconds), row.expected)
            << row.nanoseconds << " ns";
}

TEST_F(CDataDialogControllerTest, EachModeRunsItsWorkersInOrderAndClosesOnce)
{
    struct Row {
        int mode;
        int runStatus;
        std::vector<int> stages;
        std::vector<std::string> calls;
        const char* what;
    };
    // Mode 100 posts text 115 for the collection and, after status 1, text 120 for the
    // computation; mode 150 posts 120 for the merge. Even the unknown mode must close the view
    // once.
    const Row rows[] = {
        {100, 1, {115, 120}, {"collect", "compute"}, "entities collected: the computation follows"},
        {100, 0, {115}, {"collect"}, "nothing collected: no computation, no text 120"},
        {100, 2, {115}, {"collect"}, "only status 1 leads to the computation"},
        {150, 1, {120}, {"merge"}, "merge"},
        {7, 1, {}, {}, "an unknown mode runs no worker"},
    };
    for (const Row& row : rows) {
        CRecordingView view;
        CFakeWorkers workers;
        workers.runStatus = row.runStatus;
        {
            // The inner block destroys the controller before the recordings are checked, so a
            // second close posted during destruction would be counted too.
            CDataDialogController controller(row.mode, view, workers, L"Elapsed time:", FastClock);
            controller.Start();
            controller.Join();
            EXPECT_FALSE(controller.IsRunning()) << row.what;
        }
        EXPECT_EQ(view.stages, row.stages) << row.what;
        EXPECT_EQ(workers.calls, row.calls) << row.what;
        EXPECT_EQ(view.closes.load(), 1) << row.what;
        EXPECT_FALSE(IsAbortRequested()) << row.what;
    }
}

// The running flag used to be set by the animation thread itself: a clock
// thread that started first saw it clear and ended at 00:00.00, and an
// animation that started after the controller had cleared it never ended.
TEST_F(CDataDialogControllerTest, ShortRunKeepsTheClockRunningAndEndsByItself)
{
    // The order in which the threads start can vary, so the short run is repeated.
    for (int run = 0; run < 20; ++run) {
        CRecordingView view;
        CFakeWorkers workers;
        workers.runStatus = 0;
        CDataDialogController controller(100, view, workers, L"T", FastClock);
        controller.Start();
        controller.Join();
        // The first entry must be zero and a later one not, which takes two; stopping here also
        // keeps front and back off an empty vector.
        ASSERT_GE(view.times.size(), 2u) << "run " << run;
        EXPECT_EQ(view.times.front(), L"T 00:00.00");
        EXPECT_NE(view.times.back(), L"T 00:00.00") << "run " << run;
        EXPECT_GT(view.frames.load(), 0);
        EXPECT_EQ(view.closes.load(), 1);
    }
}

TEST_F(CDataDialogControllerTest, CancelEndsTheRunningStepAndSkipsTheNext)
{
    CRecordingView view;
    CFakeWorkers workers;
    workers.collect = Behaviour::kUntilAbort;
    CDataDialogController controller(100, view, workers, L"T", FastClock);
    controller.Start();
    // Without this wait the cancel could arrive before the collection began, leaving calls empty.
    while (!workers.started)
        boost::this_thread::sleep_for(boost::chrono::milliseconds(1));
    controller.Cancel();
    controller.Join();
    EXPECT_TRUE(IsAbortRequested());
    // The status is still 1, which otherwise leads to the computation, so its absence is due to
    // the cancel.
    EXPECT_EQ(workers.calls, std::vector<std::string>{"collect"});
    EXPECT_EQ(view.closes.load(), 1);
}

TEST_F(CDataDialogControllerTest, ACancelAfterTheWorkersLeavesTheAbortFlagClear)
{
    CRecordingView view;
    CFakeWorkers workers;
    CDataDialogController controller(100, view, workers, L"T", FastClock);
    controller.Start();
    controller.Join();
    // The workers have already ended, so this late cancel has nothing to abort and must not raise
    // the flag.
    controller.Cancel();
    EXPECT_FALSE(IsAbortRequested());
}

TEST_F(CDataDialogControllerTest, AFailingWorkerEndsItsStepAndTheDialogStillCloses)
{
    struct Row {
        Behaviour collect;
        Behaviour compute;
        std::vector<std::string> calls;
        const char* what;
    };
    const Row rows[] = {
        {Behaviour::kThrowRuntime, Behaviour::kReturn, {"collect"}, "a failed selection computes nothing"},
        {Behaviour::kReturn, Behaviour::kThrowRuntime, {"collect", "compute"}, "a failed computation"},
        {Behaviour::kThrowOtherCode, Behaviour::kReturn, {"collect"}, "an engine code other than 755"},
    };
    for (const Row& row : rows) {
        CRecordingView view;
        CFakeWorkers workers;
        workers.collect = row.collect;
        workers.compute = row.compute;
        CDataDialogController controller(100, view, workers, L"T", FastClock);
        controller.Start();
        controller.Join();
        EXPECT_EQ(workers.calls, row.calls) << row.what;
        EXPECT_EQ(view.closes.load(), 1) << row.what;
        // A failure is not a cancel: the flag stays clear although a step ended by an exception.
        EXPECT_FALSE(IsAbortRequested()) << row.what;
    }
}

// The workers' own handles hold each step's thread while it runs, and no
// longer refer to a thread once the run has ended: a cancelled step is
// joined like one that returned, so nothing is left running or unjoined.
TEST_F(CDataDialogControllerTest, EachStepsThreadIsKeptInItsHandleAndJoinedWhenTheRunEnds)
{
    struct Row {
        int mode;
        Behaviour compute;
        bool cancel;
        std::vector<std::string> calls;
        const char* what;
    };
    const Row rows[] = {
        {100, Behaviour::kReturn, false, {"collect", "compute"}, "selection and computation"},
        {100, Behaviour::kUntilAbort, true, {"collect", "compute"}, "computation cancelled"},
        {100, Behaviour::kThrowRuntime, false, {"collect", "compute"}, "computation failed"},
        {150, Behaviour::kReturn, false, {"merge"}, "merge"},
    };
    for (const Row& row : rows) {
        // The cancelled row leaves the flag set, and the fixture clears it only between tests, not
        // between rows.
        RequestAbort(false);
        CRecordingView view;
        CFakeWorkers workers;
        workers.keepThreads = true;
        workers.compute = row.compute;
        CDataDialogController controller(row.mode, view, workers, L"T", FastClock);
        controller.Start();
        if (row.cancel) {
            // The second step is the computation, so the cancel lands there and not in the
            // collection.
            while (workers.steps < 2)
                boost::this_thread::sleep_for(boost::chrono::milliseconds(1));
            controller.Cancel();
        }
        controller.Join();
        EXPECT_EQ(workers.calls, row.calls) << row.what;
        // Expects one true per call: each step found its own thread in its handle.
        EXPECT_EQ(workers.ownHandle, std::vector<bool>(row.calls.size(), true)) << row.what;
        // A handle the mode never used is not joinable either, so the three checks suit every row.
        EXPECT_FALSE(workers.selectThread.joinable()) << row.what;
        EXPECT_FALSE(workers.computeThread.joinable()) << row.what;
        EXPECT_FALSE(workers.mergeThread.joinable()) << row.what;
        EXPECT_EQ(view.closes.load(), 1) << row.what;
    }
}

}
