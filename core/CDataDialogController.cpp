#include "core/CDataDialogController.h"

#include <exception>
#include <future>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/format.hpp>
#include <boost/timer/timer.hpp>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "core/DebugOutput.h"
#include "core/IProgressWorkers.h"
#include "core/KrvException.h"

namespace {

const boost::chrono::milliseconds kDisplayPeriod(25);
const boost::chrono::milliseconds kLastFramePause(50);
const boost::chrono::milliseconds kPauseAfterWorkers(200);

enum class Priority { kNormal, kHighest };

void SetPriority(boost::thread& thread, Priority priority, const char* failureText)
{
#if defined(_WIN32)
    const int value = priority == Priority::kHighest ? THREAD_PRIORITY_HIGHEST : THREAD_PRIORITY_NORMAL;
    if (!SetThreadPriority(thread.native_handle(), value))
        WriteDebugText(failureText);
#else
    // Native builds run the tests only; they keep the default priority.
    (void)thread;
    (void)priority;
    (void)failureText;
#endif
}

// The body of every worker thread: an abort is the normal way out of a
// step; anything else is logged and the step counts as failed.  Nothing may
// leave a thread body.
template <typename Step>
void RunStep(const char* name, Step step)
{
    try {
        step();
    } catch (const krv_exception& e) {
        if (!IsAbort(e))
            WriteDebugText(std::string("\n") + name + ": engine exception without the abort code.");
    } catch (const std::exception& e) {
        WriteDebugText(std::string("\n") + name + ": " + e.what());
    } catch (...) {
        WriteDebugText(std::string("\n") + name + ": unexpected exception.");
    }
}

// The worker's handle goes where its workers keep it (else it stays here)
// and is joined there: however the step ends, a cancel included, no thread
// of it is left running or unjoined when this returns.  The step begins
// only once its handle is in place and its priority set, so that it runs at
// that priority from its start and its handle is there while it runs.
template <typename Step>
void RunWorkerThread(boost::thread* slot, const char* name, Priority priority, const char* priorityFailure,
                     Step step)
{
    boost::thread own;
    boost::thread& worker = slot != nullptr ? *slot : own;
    std::promise<void> placed;
    std::shared_future<void> begin = placed.get_future().share();
    worker = boost::thread([name, step, begin] {
        begin.wait();
        RunStep(name, step);
    });
    SetPriority(worker, priority, priorityFailure);
    placed.set_value();
    if (worker.joinable())
        worker.join();
}

}

std::int64_t CDataDialogController::ProcessUserTime()
{
    static const boost::timer::cpu_timer s_origin;
    return s_origin.elapsed().user;
}

CDataDialogController::CDataDialogController(int mode, IProgressView& view, IProgressWorkers& workers,
                                             std::wstring elapsedLabel, ProcessorClock clock)
    : m_mode(mode), m_view(view), m_workers(workers), m_elapsedLabel(std::move(elapsedLabel)), m_clock(std::move(clock))
{
}

CDataDialogController::~CDataDialogController()
{
    try {
        Cancel();
        Join();
    } catch (...) {
        WriteDebugText("\nCDataDialogController: the controller could not be joined.");
    }
}

void CDataDialogController::Start()
{
    std::lock_guard<std::mutex> lock(m_threadMutex);
    if (m_controller.joinable())
        return;
    // Before any thread exists: a display thread that saw the flag still
    // clear would end at once (a clock frozen at 00:00.00), and one that set
    // it after the controller cleared it would never end.
    m_running = true;
    try {
        m_controller = boost::thread(&CDataDialogController::RunCalculation, this);
    } catch (...) {
        m_running = false;
        throw;
    }
}

void CDataDialogController::Cancel()
{
    if (m_running)
        RequestAbort(true);
}

bool CDataDialogController::TryJoinFor(boost::chrono::milliseconds wait)
{
    std::lock_guard<std::mutex> lock(m_threadMutex);
    return !m_controller.joinable() || m_controller.try_join_for(wait);
}

void CDataDialogController::Join()
{
    std::lock_guard<std::mutex> lock(m_threadMutex);
    if (m_controller.joinable())
        m_controller.join();
}

std::wstring CDataDialogController::FormatElapsedTime(const std::wstring& label, std::int64_t nanoseconds)
{
    // Whole units by integer division: the hundredths of 0.29 s must not come
    // out as 28 through a binary fraction.
    const std::int64_t wholeSeconds = nanoseconds / 1000000000;
    const int minutes = static_cast<int>((wholeSeconds / 60) % 60);
    const int seconds = static_cast<int>(wholeSeconds % 60);
    const int hundredths = static_cast<int>((nanoseconds % 1000000000) / 10000000);
    return (boost::wformat(L"%s %02d:%02d.%02d") % label % minutes % seconds % hundredths).str();
}

void CDataDialogController::RunCalculation()
{
    boost::thread elapsed;
    boost::thread animation;
    try {
        elapsed = boost::thread(&CDataDialogController::ElapsedTimeThread, this);
        animation = boost::thread(&CDataDialogController::AnimationThread, this);
        RunWorkers();
        boost::this_thread::sleep_for(kPauseAfterWorkers);
    } catch (...) {
        WriteDebugText("\nRunCalculation: a thread of the run could not be started.");
    }
    // Whatever happened above, the display threads end and the dialog is
    // told to close: a dialog left open with nothing behind it would only
    // end by a cancel.
    m_running = false;
    try {
        if (animation.joinable())
            animation.join();
        if (elapsed.joinable())
            elapsed.join();
    } catch (...) {
        WriteDebugText("\nRunCalculation: a display thread could not be joined.");
    }
    m_view.PostClose();
}

void CDataDialogController::RunWorkers()
{
    if (m_mode == kSelectAndCompute)
        RunSelectAndCompute();
    else if (m_mode == kMerge)
        RunMerge();
}

void CDataDialogController::RunSelectAndCompute()
{
    m_view.PostStageText(kStagePreparing);
    int runStatus = 0;
    RunWorkerThread(m_workers.ThreadOf(IProgressWorkers::Step::kSelect), "CollectSelectedEntities",
                    Priority::kNormal, "\nTHREAD_ERROR 2",
                    [this, &runStatus] { runStatus = m_workers.CollectSelectedEntities(); });
    if (runStatus != 1)
        return;
    m_view.PostStageText(kStageProcessing);
    RunWorkerThread(m_workers.ThreadOf(IProgressWorkers::Step::kCompute), "ComputeBoundaries",
                    Priority::kHighest, "\nTHREAD_ERROR 1",
                    [this] { m_workers.ComputeBoundaries(); });
}

void CDataDialogController::RunMerge()
{
    m_view.PostStageText(kStageProcessing);
    RunWorkerThread(m_workers.ThreadOf(IProgressWorkers::Step::kMerge), "MergeSelectedAreas",
                    Priority::kNormal, "\nTHREAD_ERROR 101",
                    [this] { m_workers.MergeSelectedAreas(); });
}

void CDataDialogController::AnimationThread()
{
    try {
        for (;;) {
            CheckAbort();
            m_view.PostNextFrame();
            if (!m_running) {
                boost::this_thread::sleep_for(kLastFramePause);
                return;
            }
            boost::this_thread::sleep_for(kDisplayPeriod);
        }
    } catch (const krv_exception&) {
        // The run was cancelled: the animation stops where it is.
    } catch (...) {
        WriteDebugText("\nAnimationThread: unexpected exception.");
    }
}

void CDataDialogController::ElapsedTimeThread()
{
    try {
        std::wstring shown = FormatElapsedTime(m_elapsedLabel, 0);
        m_view.PostElapsedText(shown);
        const std::int64_t origin = m_clock();
        for (;;) {
            CheckAbort();
            if (!m_running)
                return;
            const std::wstring text = FormatElapsedTime(m_elapsedLabel, m_clock() - origin);
            // Only a change is sent: rewriting the label makes it flicker.
            if (!boost::algorithm::iequals(text, shown)) {
                m_view.PostElapsedText(text);
                shown = text;
            }
            boost::this_thread::sleep_for(kDisplayPeriod);
        }
    } catch (const krv_exception&) {
        // The run was cancelled: the clock stops where it is.
    } catch (...) {
        WriteDebugText("\nElapsedTimeThread: unexpected exception.");
    }
}
