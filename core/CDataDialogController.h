#pragma once
// The thread structure of one progress-dialog run, apart from the window so
// that its order can be tested without one.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include <boost/chrono/duration.hpp>
#include <boost/thread/thread.hpp>

class IProgressWorkers;

// How the controller reaches the dialog: every call posts and returns at
// once, from whichever thread makes it.
class IProgressView
{
public:
    virtual ~IProgressView() = default;
    virtual void PostStageText(int textId) = 0;
    virtual void PostNextFrame() = 0;
    virtual void PostElapsedText(const std::wstring& text) = 0;
    virtual void PostClose() = 0;
};

// The controller thread starts an elapsed-time thread and an animation
// thread, runs the workers of its mode one after another (mode 100:
// selection, then computation; mode 150: merge), waits 200 ms, clears the
// running flag, joins the two display threads and asks the dialog to close.
class CDataDialogController
{
public:
    static constexpr int kSelectAndCompute = 100;
    static constexpr int kMerge = 150;
    static constexpr int kStagePreparing = 115;
    static constexpr int kStageProcessing = 120;

    // User-mode processor time of the whole process, in nanoseconds from
    // any fixed origin.
    using ProcessorClock = std::function<std::int64_t()>;
    static std::int64_t ProcessUserTime();

    CDataDialogController(int mode, IProgressView& view, IProgressWorkers& workers, std::wstring elapsedLabel,
                          ProcessorClock clock = ProcessUserTime);
    // Cancels and waits: no thread of the run outlives the controller.
    ~CDataDialogController();
    CDataDialogController(const CDataDialogController&) = delete;
    CDataDialogController& operator=(const CDataDialogController&) = delete;

    // Throws boost::thread_resource_error when the thread cannot be made;
    // nothing runs then.
    void Start();
    // Sets the abort flag while the workers still run; afterwards a cancel
    // changes nothing, since the result is already there.
    void Cancel();
    bool TryJoinFor(boost::chrono::milliseconds wait);
    void Join();
    bool IsRunning() const { return m_running.load(); }

    // "<label> mm:ss.hh" of a processor time; hours are not shown.
    static std::wstring FormatElapsedTime(const std::wstring& label, std::int64_t nanoseconds);

private:
    void RunCalculation();
    void RunWorkers();
    void RunSelectAndCompute();
    void RunMerge();
    void AnimationThread();
    void ElapsedTimeThread();

    const int m_mode;
    IProgressView& m_view;
    IProgressWorkers& m_workers;
    const std::wstring m_elapsedLabel;
    const ProcessorClock m_clock;
    // Set before any thread of the run starts, cleared by the controller when
    // its workers are done; the display threads run while it is set.
    std::atomic<bool> m_running{false};
    std::mutex m_threadMutex;
    boost::thread m_controller;
};
