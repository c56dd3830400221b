// The pick timer's handling of the cursor, tick by tick: each crossing is
// handled once, and panning rests the monitor until the button is let go.
#include "picking/PreviewCursorState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using A = CursorAction;

// Text instead of enum values makes a failed comparison readable; a value outside the switch
// becomes "?".
std::string Name(CursorAction action)
{
    switch (action) {
    case A::FocusResults:
        return "focus results";
    case A::ClearHighlight:
        return "clear highlight";
    case A::HideInfo:
        return "hide info";
    case A::NotifyEnteredResults:
        return "entered";
    case A::FocusDocument:
        return "focus drawing";
    case A::ShowInfo:
        return "show info";
    case A::NotifyLeftResults:
        return "left";
    }
    return "?";
}

// One timer tick: the sample fed in, the actions expected in exactly this order, and the value
// g_panning must have afterwards.
struct Tick {
    const char* what;
    CursorSample sample;
    std::vector<std::string> actions;
    bool panning;
};

// near, foreground, middle, info shown, off drawing
constexpr CursorSample kOverDrawing{false, true, false, true, false};
// The info flag is already false here: samples are fixed inputs, and the actions returned by one
// tick do not alter the next.
constexpr CursorSample kOverResults{true, true, false, false, false};

// Cursor state carries over from tick to tick, so the order of the list is part of each test.
// Resetting at both ends keeps that state from leaking between tests. A failed expectation does
// not stop the loop, so read the first reported tick first.
void RunTicks(const std::vector<Tick>& ticks)
{
    ResetCursorState();
    for (const Tick& tick : ticks) {
        std::vector<std::string> names;
        for (CursorAction action : FollowCursor(tick.sample))
            names.push_back(Name(action));
        EXPECT_EQ(names, tick.actions) << tick.what;
        EXPECT_EQ(g_panning, tick.panning) << tick.what;
    }
    ResetCursorState();
}

}

// After a reset the first tick counts as a crossing, which is why it expects the full set of
// actions.
TEST(PreviewCursorStateTest, EachCrossingIsHandledOnce)
{
    RunTicks({
        {"first tick over the drawing", kOverDrawing, {"focus drawing", "show info", "left"}, false},
        {"still over the drawing", kOverDrawing, {}, false},
        {"onto the result window", kOverResults, {"focus results", "clear highlight", "hide info", "entered"}, false},
        {"still over it", kOverResults, {}, false},
        {"back", kOverDrawing, {"focus drawing", "show info", "left"}, false},
    });
}

TEST(PreviewCursorStateTest, TheResultWindowTakesNoFocusWhileTheHostIsBehind)
{
    // Near the result window but not in the foreground. The crossing must stay pending rather than
    // be used up, so the later tick with the host in front still yields all four actions.
    const CursorSample behind{true, false, false, true, false};
    RunTicks({
        {"over the drawing", kOverDrawing, {"focus drawing", "show info", "left"}, false},
        {"over the result window, host behind", behind, {}, false},
        {"host in front", kOverResults, {"focus results", "clear highlight", "hide info", "entered"}, false},
    });
}

TEST(PreviewCursorStateTest, PanningHidesTheInfoWindowUntilTheButtonIsUp)
{
    // Differs from the next sample only in the info flag: shown, it calls for one hide; already
    // hidden, for nothing, while panning stays true.
    const CursorSample pressed{false, true, true, true, false};
    const CursorSample pressedHidden{false, true, true, false, false};
    // Release brings back only the info window, with no focus change or "left", because the cursor
    // never crossed to the results.
    const CursorSample releasedHidden{false, true, false, false, false};
    RunTicks({
        {"over the drawing", kOverDrawing, {"focus drawing", "show info", "left"}, false},
        {"middle button down", pressed, {"hide info"}, true},
        {"held, info hidden", pressedHidden, {}, true},
        {"let go", releasedHidden, {"show info"}, false},
        {"shown again", kOverDrawing, {}, false},
    });
}

TEST(PreviewCursorStateTest, OffTheDrawingTheButtonDoesNotPan)
{
    // The last flag marks the cursor as off the drawing, so a held middle button leaves g_panning
    // false and produces no action.
    const CursorSample offDrawing{false, true, true, false, true};
    RunTicks({
        {"over the drawing", kOverDrawing, {"focus drawing", "show info", "left"}, false},
        {"off the drawing with the button down", offDrawing, {}, false},
    });
}
