#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/HostApi.h"
#include "host/editor/AdsDefs.h"

namespace host {

// The host's system variables: named values of one type each, looked up
// without regard to case.  The view variables are the display's: a command
// reads them, only the display writes them (through setInternal), so that
// VIEWSIZE and the others always describe what is on the screen.
class HOST_API SystemVariables
{
public:
    struct Value {
        short type = RTSHORT; // RTSHORT, RTREAL, RTPOINT, RT3DPOINT or RTSTR
        double number = 0.0;  // RTSHORT and RTREAL
        double point[3] = {0.0, 0.0, 0.0};
        std::wstring text;
        bool readOnly = false;
    };
    using Listener = std::function<void(const std::wstring& name)>;

    static SystemVariables& instance();

    // RTNORM with the value, RTREJ for an unknown name.
    int get(const std::wstring& name, Value& value) const;
    // A user's or command's change: RTREJ for an unknown name, a read-only
    // variable or a value of another type (an integer where a real is
    // expected is taken, as the command line takes it).
    int set(const std::wstring& name, const resbuf& value);
    // The host's own change; creates the variable when it is new.
    void setInternal(const std::wstring& name, const Value& value);

    int getInt(const std::wstring& name, int fallback = 0) const;
    double getReal(const std::wstring& name, double fallback = 0.0) const;

    // Called on the thread that made the change, after it is made.  The
    // number given back takes the listener off again.
    int addListener(Listener listener);
    void removeListener(int number);

    // Every variable, ordered by name (for the script dump).
    std::map<std::wstring, Value> snapshot() const;
    // Back to the host's start values (tests).
    void reset();

private:
    SystemVariables();
    void notify(const std::wstring& name);

    mutable std::mutex m_mutex;
    std::map<std::wstring, Value> m_values;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextListener = 1;
};

}

// The command-level calls.  acedGetVar fills a result buffer the caller
// owns; a text value is allocated by the host and released with
// acutDelString.
HOST_API int acedGetVar(const wchar_t* name, resbuf* result);
HOST_API int acedSetVar(const wchar_t* name, const resbuf* value);
HOST_API void acutDelString(wchar_t*& text);
