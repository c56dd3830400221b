/*
 * Keeps the running prompts on one static stack: constructing a session pushes it and destroying
 * it takes it off. next() tries the input queue first and runs the pump only while the queue gives
 * nothing. The hooks are shared by all sessions.
 */
#include "host/editor/PromptSession.h"

namespace host {

namespace {

PromptSession::Hooks& TheHooks()
{
    static PromptSession::Hooks s_hooks;
    return s_hooks;
}

std::vector<PromptSession*>& Stack()
{
    static std::vector<PromptSession*> s_stack;
    return s_stack;
}

// Clears the waiting mark on every way out of next(), a throwing pump too.
class WaitingMark
{
public:
    explicit WaitingMark(bool& flag) : m_flag(flag) { m_flag = true; }
    ~WaitingMark() { m_flag = false; }
    WaitingMark(const WaitingMark&) = delete;
    WaitingMark& operator=(const WaitingMark&) = delete;

private:
    bool& m_flag;
};

}

void PromptSession::setHooks(Hooks hooks)
{
    TheHooks() = std::move(hooks);
}

PromptSession::PromptSession(Kind kind, std::wstring prompt) : m_kind(kind), m_prompt(std::move(prompt))
{
    Stack().push_back(this);
}

PromptSession::~PromptSession()
{
    std::vector<PromptSession*>& stack = Stack();
    // Searches from the innermost end, but removes the session wherever it stands in the stack.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it == this) {
            // A reverse iterator's base() points one element further on, so base() of the next one
            // is the forward iterator to this element.
            stack.erase(std::next(it).base());
            break;
        }
    }
}

bool PromptSession::next(InputEvent& event)
{
    const Hooks& hooks = TheHooks();
    WaitingMark mark(m_waiting);
    while (!InputQueue::instance().take(event)) {
        // Without a pump, or once it returns false, the wait ends and the delivered hook is not
        // called.
        if (!hooks.pump || !hooks.pump())
            return false;
    }
    if (hooks.delivered)
        hooks.delivered(event);
    return true;
}

PromptSession* PromptSession::current()
{
    return Stack().empty() ? nullptr : Stack().back();
}

bool PromptSession::waitingForInput()
{
    const PromptSession* session = current();
    return session != nullptr && session->m_waiting;
}

}
