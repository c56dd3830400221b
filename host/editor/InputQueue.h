#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "host/HostApi.h"

namespace host {

// One answer to the command line: a line typed (Enter ends it; an empty
// line is Enter alone), a click in the drawing (its world point), or a
// cancel (Escape, or U+0003 sent to the command line).
struct InputEvent {
    enum class Kind { Line, Pick, Cancel };
    Kind kind = Kind::Line;
    std::wstring text;
    double point[3] = {0.0, 0.0, 0.0};
    bool control = false; // CTRL was held for the click
    bool echo = true;     // a prompt shows the line it takes
};

// What the user gives the command line, in the order given.  Anything may
// push, from any thread; prompts take from the user-interface thread.
class HOST_API InputQueue
{
public:
    using WakeUp = std::function<void()>;

    static InputQueue& instance();

    void pushLine(const std::wstring& line, bool echo = true);
    void pushPick(double x, double y, double z, bool control);
    void pushCancel();
    // Characters as the keyboard or a command sends them: U+0003 cancels
    // (and drops what was typed so far), CR or LF ends a line; the rest
    // waits for the end of its line.
    void type(const std::wstring& characters, bool echo = true);

    bool take(InputEvent& event);
    bool empty() const;
    void clear();

    // Called after every push, on the pushing thread: the program wakes its
    // message loop so that a waiting prompt sees the input.
    void setWakeUp(WakeUp wakeUp);

private:
    InputQueue() = default;
    void push(InputEvent event);

    mutable std::mutex m_mutex;
    std::deque<InputEvent> m_events;
    std::wstring m_typed;
    WakeUp m_wakeUp;
};

}
