/*
 * Queues lines, picks and cancels from any thread and hands them out first in, first out. Typed
 * characters gather in a separate buffer until their line ends, and every kind of input then goes
 * through push, which stores it and calls the wake-up.
 */
#include "host/editor/InputQueue.h"

namespace host {

InputQueue& InputQueue::instance()
{
    static InputQueue s_instance;
    return s_instance;
}

void InputQueue::push(InputEvent event)
{
    // Copied under the lock and called outside it, so that the wake-up may use the queue; the
    // event is already stored by then.
    WakeUp wakeUp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(event));
        wakeUp = m_wakeUp;
    }
    if (wakeUp)
        wakeUp();
}

void InputQueue::pushLine(const std::wstring& line, bool echo)
{
    InputEvent event;
    event.text = line;
    event.echo = echo;
    push(std::move(event));
}

void InputQueue::pushPick(double x, double y, double z, bool control)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Pick;
    event.point[0] = x;
    event.point[1] = y;
    event.point[2] = z;
    event.control = control;
    push(std::move(event));
}

void InputQueue::pushCancel()
{
    InputEvent event;
    event.kind = InputEvent::Kind::Cancel;
    push(std::move(event));
}

void InputQueue::type(const std::wstring& characters, bool echo)
{
    // The lock is taken per character and dropped before anything is pushed, because push locks
    // the same non-recursive mutex.
    for (wchar_t c : characters) {
        std::wstring line;
        bool cancel = false;
        bool ended = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (c == L'\x03') {
                // Only the unfinished line is dropped; lines already queued stay ahead of the
                // cancel.
                m_typed.clear();
                cancel = true;
            } else if (c == L'\r' || c == L'\n') {
                // The swap also empties the buffer for the next line: "ab\rc" queues "ab" and
                // leaves "c" waiting.
                line.swap(m_typed);
                ended = true;
            } else {
                m_typed += c;
            }
        }
        if (cancel)
            pushCancel();
        else if (ended)
            pushLine(line, echo);
    }
}

// Does not wait: an empty queue gives false and leaves the event unchanged.
bool InputQueue::take(InputEvent& event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_events.empty())
        return false;
    event = std::move(m_events.front());
    m_events.pop_front();
    return true;
}

bool InputQueue::empty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events.empty();
}

void InputQueue::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
    m_typed.clear();
}

void InputQueue::setWakeUp(WakeUp wakeUp)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wakeUp = std::move(wakeUp);
}

}
