#include "picking/PreviewCursorState.h"

bool g_cursorInResults = false;
bool g_cursorLeftResults = false;
bool g_panning = false;

std::vector<CursorAction> FollowCursor(const CursorSample& sample)
{
    std::vector<CursorAction> actions;
    if (sample.nearResults) {
        // Only while the host is in front: a cursor passing over the window
        // while the user works elsewhere must not pull the focus back.
        if (sample.hostInForeground && !g_cursorInResults) {
            actions = {CursorAction::FocusResults, CursorAction::ClearHighlight, CursorAction::HideInfo,
                       CursorAction::NotifyEnteredResults};
            g_cursorLeftResults = false;
            g_cursorInResults = true;
        }
        return actions;
    }
    if (!g_cursorLeftResults) {
        actions = {CursorAction::FocusDocument, CursorAction::ShowInfo, CursorAction::NotifyLeftResults};
        g_cursorLeftResults = true;
        g_cursorInResults = false;
    }
    // Off the drawing the info window is hidden by its own following; the
    // button does not concern it there.
    if (sample.cursorOffDrawing)
        return actions;
    if (sample.middleButtonDown && sample.infoShown) {
        g_panning = true;
        actions.push_back(CursorAction::HideInfo);
    } else if (!sample.middleButtonDown && !sample.infoShown) {
        g_panning = false;
        actions.push_back(CursorAction::ShowInfo);
    }
    return actions;
}

void ResetCursorState()
{
    g_cursorInResults = false;
    g_cursorLeftResults = false;
    g_panning = false;
}
