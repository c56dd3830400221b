#pragma once
// What the pick timer does about the cursor every 50 ms: over the result
// window the highlight gives way and the window takes the focus; back over
// the drawing the info window returns; while the middle button pans the
// drawing the info window hides and the monitor rests.  Each change is made
// once, when the cursor crosses, not on every tick.
#include <vector>

// The cursor is over the result window and the entering was handled.
extern bool g_cursorInResults;
// The cursor is away from the result window and the leaving was handled.
extern bool g_cursorLeftResults;
// The middle button is down over the drawing: the monitor does nothing.
extern bool g_panning;

// What the timer saw at one tick.
struct CursorSample {
    // Within the result window's rectangle grown by 10 pixels.
    bool nearResults = false;
    bool hostInForeground = false;
    bool middleButtonDown = false;
    // The info window's own report (g_infoShown, g_cursorOffDrawing).
    bool infoShown = false;
    bool cursorOffDrawing = false;
};

// What the timer does at that tick, in this order.
enum class CursorAction {
    FocusResults,
    ClearHighlight,
    HideInfo,
    NotifyEnteredResults,
    FocusDocument,
    ShowInfo,
    NotifyLeftResults,
};

// Decides the tick's actions and updates the three flags above.
std::vector<CursorAction> FollowCursor(const CursorSample& sample);

// Both crossings pending, no panning: the state a pick mode starts in.
void ResetCursorState();
