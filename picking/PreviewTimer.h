#pragma once
// The pick mode's 50 ms timer.  It keeps the wide outline of the highlight at
// the same width on the screen as the zoom changes, hands the cursor over
// between the drawing and the result window, and hides the info window while
// the middle button pans the drawing.
//
// A thread timer of the user-interface thread: its id is the system's
// choice and belongs to the plug-in alone, so it can neither take the place
// of a timer the host runs on its own windows nor be killed by the host.  Any
// message loop of the thread runs it, the prompt's and the modal dialogs'.
#include <windows.h>

void CALLBACK PreviewTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

class CPreviewTimer {
public:
    static constexpr UINT kPeriodMilliseconds = 50;

    CPreviewTimer() = default;
    ~CPreviewTimer() { Stop(); }
    CPreviewTimer(const CPreviewTimer&) = delete;
    CPreviewTimer& operator=(const CPreviewTimer&) = delete;

    // False when the system gave no timer.
    bool Start();
    void Stop();
    bool Running() const { return m_Id != 0; }

private:
    UINT_PTR m_Id = 0;
};
