#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "host/HostApi.h"

namespace host {

// The host's command-line text: everything printed, in order.  The host
// program shows it; tests read it back.  Writes may come from any thread.
class HOST_API CommandLine
{
public:
    using Listener = std::function<void(const std::wstring&)>;

    static CommandLine& instance();

    void write(const std::wstring& text);
    std::wstring text() const;
    void clear();
    // One listener (the host program's echo); a new one replaces the old.
    void setListener(Listener listener);
    Listener listener() const;

private:
    CommandLine() = default;

    mutable std::mutex m_mutex;
    std::wstring m_text;
    Listener m_listener;
};

}
