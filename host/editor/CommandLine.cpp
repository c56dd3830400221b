/*
 * Collects printed text under a mutex and passes each new piece to the listener, if one is set.
 */
#include "host/editor/CommandLine.h"

namespace host {

CommandLine& CommandLine::instance()
{
    static CommandLine s_instance;
    return s_instance;
}

void CommandLine::write(const std::wstring& text)
{
    // The listener is copied under the lock but called after its release, so it may itself write
    // or read the text without deadlock.
    Listener listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += text;
        listener = m_listener;
    }
    if (listener)
        listener(text);
}

std::wstring CommandLine::text() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

void CommandLine::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text.clear();
}

void CommandLine::setListener(Listener listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listener = std::move(listener);
}

CommandLine::Listener CommandLine::listener() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listener;
}

}
