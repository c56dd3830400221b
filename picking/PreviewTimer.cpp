/*
 * Drives the periodic work of the pick mode from a timer callback. Each tick does nothing without
 * a current run context; otherwise it fits the highlight width to the zoom, samples the cursor and
 * carries out, in order, the actions FollowCursor returns. Focus changes and clearing the
 * highlight happen within the tick, while the info and result windows get posted messages that a
 * later turn of the message loop delivers.
 */
#include "picking/PreviewTimer.h"

#include <cmath>

#include "core/DebugOutput.h"
#include "host/app/HostWindows.h"
#include "picking/CDivData.h"
#include "picking/CInfoDialog.h"
#include "picking/IResultWindow.h"
#include "picking/LoopTransients.h"
#include "picking/PreviewCursorState.h"
#include "picking/ViewRefresh.h"

HWND g_resultsWindow = nullptr;

namespace {

// A width change below this is no change on any screen.
constexpr double kWidthChange = 1e-6;
// The result window counts as under the cursor this far outside its frame.
constexpr int kResultsMargin = 10;

void FollowZoom(CDivData& context)
{
    double width = 0.0;
    if (!CurrentHighlightWidth(width))
        return;
    context.m_HighlightWidth = width;
    // Compared with the width last applied, not last read, so tiny changes add up: from 1.0, a
    // reading of 1.0000006 is skipped, but 1.0000012 redraws.
    if (std::fabs(width - context.m_AppliedWidth) <= kWidthChange)
        return;
    ApplyHighlightWidth(width);
    RedrawCurrentView();
    context.m_AppliedWidth = width;
}

CursorSample SampleCursor()
{
    CursorSample sample;
    POINT cursor{};
    RECT results{};
    // The order matters: the rectangle must be filled before it is grown. A frame spanning 100 to
    // 300 becomes 90 to 310, and PtInRect counts 90 as inside but not 310.
    sample.nearResults = GetCursorPos(&cursor) && g_resultsWindow != nullptr &&
                         GetWindowRect(g_resultsWindow, &results) &&
                         InflateRect(&results, kResultsMargin, kResultsMargin) && PtInRect(&results, cursor);
    sample.hostInForeground = GetForegroundWindow() == adsw_acadMainWnd();
    // The high bit means the button is down now; the low bit, a press since an earlier call, is
    // masked off.
    sample.middleButtonDown = (GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0;
    sample.infoShown = g_infoShown;
    sample.cursorOffDrawing = g_cursorOffDrawing;
    return sample;
}

void Post(HWND window, UINT message)
{
    // With a null window PostMessageW would post to the thread's own queue instead.
    if (window != nullptr)
        PostMessageW(window, message, 0, 0);
}

void Perform(CursorAction action)
{
    switch (action) {
    case CursorAction::FocusResults:
        // SetFocus with null would take the keyboard focus from every window.
        if (g_resultsWindow != nullptr)
            SetFocus(g_resultsWindow);
        break;
    case CursorAction::ClearHighlight:
        ClearLoopTransients();
        break;
    case CursorAction::HideInfo:
        Post(g_infoWindow, CInfoDialog::kHide);
        break;
    case CursorAction::NotifyEnteredResults:
        Post(g_resultsWindow, IResultWindow::kCursorEntered);
        break;
    case CursorAction::FocusDocument:
        if (adsw_acadDocWnd() != nullptr)
            SetFocus(adsw_acadDocWnd());
        break;
    case CursorAction::ShowInfo:
        Post(g_infoWindow, CInfoDialog::kShowBesideCursor);
        break;
    case CursorAction::NotifyLeftResults:
        Post(g_resultsWindow, IResultWindow::kCursorLeft);
        break;
    }
}

}

void CALLBACK PreviewTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    // Called from whatever message loop runs: nothing may escape.
    try {
        if (g_currentRunContext == nullptr)
            return;
        FollowZoom(*g_currentRunContext);
        for (CursorAction action : FollowCursor(SampleCursor()))
            Perform(action);
    } catch (...) {
        WriteDebugText("\nPreviewTimerProc: the tick failed.");
        // The highlight may be half updated; the monitor's next change
        // builds it anew.
        try {
            // Clearing can throw as well, and this runs inside a handler, so it needs its own
            // guard.
            ClearLoopTransients();
        } catch (...) {
        }
    }
}

bool CPreviewTimer::Start()
{
    // Overwriting the id of a running timer would leave that timer ticking with no way to kill it.
    Stop();
    m_Id = SetTimer(nullptr, 0, kPeriodMilliseconds, &PreviewTimerProc);
    if (m_Id == 0)
        WriteDebugText("\nCPreviewTimer: no timer.");
    return m_Id != 0;
}

void CPreviewTimer::Stop()
{
    if (m_Id != 0)
        KillTimer(nullptr, m_Id);
    m_Id = 0;
}
