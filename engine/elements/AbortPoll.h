#pragma once
// The engine's cancel check.  Every long loop calls PollAbort once per item;
// it throws krv_exception 755 when the abort flag is set.  A hook, when set,
// runs first on every poll: the run driver can count progress through it,
// and tests use it to raise the flag at a chosen poll.
#include <functional>

using AbortPollHook = std::function<void()>;

// Returns the hook it replaces.
AbortPollHook SetAbortPollHook(AbortPollHook hook);

void PollAbort();
