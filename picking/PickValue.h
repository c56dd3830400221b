#pragma once
// What travels with the pick mode's posts to the result window.  The window
// message carries no pointer, so the sender puts the value here just before
// it posts, and the window reads it when the message arrives: both sides on
// the user-interface thread, one message at a time.
//
// Each message has one type of value, and the receiver asks for exactly that
// type: a value of the other kind (or none) is not the message's and is
// ignored.
#include <variant>

#include "engine/loops/CKrvClosedLoop.h"

// WM_USER+1: the picked region is new; add it as a row.  Its place in its
// loop list (the run's regions or a merge's results).
struct PickedNewRegion {
    LoopRef position;
};

// WM_USER+2: the picked region is already listed; select its row.  Its
// serial number, which identifies it in the result window.
struct PickedListedRegion {
    int serial = 0;
};

using PickValue = std::variant<std::monostate, PickedNewRegion, PickedListedRegion>;

extern PickValue g_pickValue;
