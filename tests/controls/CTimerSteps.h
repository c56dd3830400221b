#pragma once
// Drives a window that runs its own modal loop on this thread: a thread
// timer runs inside any loop, and on each tick the current step runs until
// it answers true, then the next one.  A step that waits (for a window, for
// a page timer) simply answers false until it is satisfied.  When the steps
// take far too long the driver gives up and answers Escape and Cancel, so a
// test fails on its assertions instead of hanging.
#include <windows.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tktest {

class CTimerSteps
{
public:
    using Step = std::function<bool()>;

    explicit CTimerSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        Current() = this;
        m_timer = SetTimer(nullptr, 0, kTickMilliseconds, &CTimerSteps::OnTimer);
    }
    ~CTimerSteps()
    {
        KillTimer(nullptr, m_timer);
        Current() = nullptr;
    }
    CTimerSteps(const CTimerSteps&) = delete;
    CTimerSteps& operator=(const CTimerSteps&) = delete;

    bool Finished() const { return m_next == m_steps.size(); }
    std::size_t StepsDone() const { return m_next; }

    // A step that waits this many ticks of the driver.
    static Step Wait(int ticks)
    {
        auto left = std::make_shared<int>(ticks);
        return [left]() { return --*left <= 0; };
    }

    static const UINT kTickMilliseconds = 30;

private:
    static const int kTicksBeforeGivingUp = 600;

    static CTimerSteps*& Current()
    {
        thread_local CTimerSteps* t_current = nullptr;
        return t_current;
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        CTimerSteps* self = Current();
        if (self == nullptr)
            return;
        if (++self->m_ticks > kTicksBeforeGivingUp) {
            HWND active = GetActiveWindow();
            keybd_event(VK_ESCAPE, 0, 0, 0);
            if (active != nullptr)
                PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (self->Finished())
            return;
        // A step may open a loop of its own (a click that opens a picker):
        // the ticks in there go on with the next steps.
        const std::size_t index = self->m_next++;
        const bool done = self->m_steps[index]();
        if (!done && self->m_next == index + 1)
            self->m_next = index;
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_ticks = 0;
    UINT_PTR m_timer = 0;
};

}
