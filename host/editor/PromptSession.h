#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/HostApi.h"
#include "host/editor/InputQueue.h"

namespace host {

// One prompt while it runs: the command prompt, a point prompt or a
// selection prompt.  Prompts nest (a keyword callback may prompt again), so
// the sessions form a stack; only the innermost one takes input, and only
// while it is inside next() is the host really waiting for the user, which
// is what the script runner and the drawing view ask.
//
// User-interface thread only.
class HOST_API PromptSession
{
public:
    enum class Kind { Command, Point, Selection };

    struct Hooks {
        // Runs the message loop until something may have arrived; false when
        // the loop is ending (the program quits), which ends the prompt as
        // a cancel.  Without a pump a prompt only sees queued input.
        std::function<bool()> pump;
        // Told about every input a prompt takes, before the prompt acts on it.
        std::function<void(const InputEvent&)> delivered;
    };

    static void setHooks(Hooks hooks);

    PromptSession(Kind kind, std::wstring prompt);
    ~PromptSession();
    PromptSession(const PromptSession&) = delete;
    PromptSession& operator=(const PromptSession&) = delete;

    // The next input; false when none can come any more.
    bool next(InputEvent& event);

    Kind kind() const { return m_kind; }
    const std::wstring& prompt() const { return m_prompt; }

    // The innermost session, or null at no prompt.
    static PromptSession* current();
    // True while the innermost session waits in next().
    static bool waitingForInput();

private:
    Kind m_kind;
    std::wstring m_prompt;
    bool m_waiting = false;
};

}
