#pragma once
// Closes the modal dialog that the code under test opens on this thread,
// so that no test waits for a person.
#include <windows.h>

#include <functional>
#include <utility>

namespace tktest {

// A thread timer runs inside any modal loop of the thread.  On the first
// tick that finds a visible dialog window of this thread, the action gets
// it; it is expected to end the dialog (a posted IDOK, say).  Should the
// dialog still be there a few seconds later (an unexpected prompt on top,
// an action that did not take), it is cancelled, so the test fails on its
// assertions instead of hanging.
class CModalCloser
{
public:
    explicit CModalCloser(std::function<void(HWND)> action) : m_action(std::move(action))
    {
        Current() = this;
        m_timer = SetTimer(nullptr, 0, kTickMilliseconds, &CModalCloser::OnTimer);
    }
    ~CModalCloser()
    {
        KillTimer(nullptr, m_timer);
        Current() = nullptr;
    }
    CModalCloser(const CModalCloser&) = delete;
    CModalCloser& operator=(const CModalCloser&) = delete;

    bool Acted() const { return m_acted; }

private:
    static const UINT kTickMilliseconds = 50;
    static const int kTicksBeforeCancel = 100;

    static CModalCloser*& Current()
    {
        thread_local CModalCloser* t_current = nullptr;
        return t_current;
    }

    static BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam)
    {
        wchar_t className[16] = {};
        GetClassNameW(hwnd, className, 16);
        if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd))
            return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        CModalCloser* self = Current();
        if (self == nullptr)
            return;
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &CModalCloser::FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (dialog == nullptr)
            return;
        if (!self->m_acted) {
            self->m_acted = true;
            self->m_action(dialog);
            return;
        }
        if (++self->m_ticksSinceAction >= kTicksBeforeCancel)
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }

    std::function<void(HWND)> m_action;
    UINT_PTR m_timer = 0;
    bool m_acted = false;
    int m_ticksSinceAction = 0;
};

}
