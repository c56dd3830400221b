/*
 * Runs the stored hook before CheckAbort, so a flag raised by the hook counts in the same poll.
 */
#include "engine/elements/AbortPoll.h"

#include <utility>

#include "core/KrvException.h"

namespace {
AbortPollHook& Hook()
{
    static AbortPollHook hook;
    return hook;
}
}  // namespace

AbortPollHook SetAbortPollHook(AbortPollHook hook)
{
    std::swap(Hook(), hook);
    return hook;
}

void PollAbort()
{
    if (Hook())
        Hook()();
    CheckAbort();
}
