/*
 * Holds one locked table of typed values, filled from StartValues() and reached through a single
 * instance. Commands change it through set(), which checks the type and the read-only flag, while
 * the host's setInternal() replaces or creates an entry outright. Both release the lock before
 * notify() tells the listeners, so a listener can read or change variables itself. The
 * command-level functions at the end check their pointers and translate between Value and resbuf.
 */
#include "host/editor/SystemVariables.h"

#include <cstring>

#include "host/editor/KeywordList.h"

namespace host {

namespace {

// Integers are kept in the double field, which holds every 32-bit int exactly; getInt() casts
// back.
SystemVariables::Value Int(int value, bool readOnly = false)
{
    SystemVariables::Value v;
    v.type = RTSHORT;
    v.number = value;
    v.readOnly = readOnly;
    return v;
}

SystemVariables::Value Real(double value, bool readOnly = false)
{
    SystemVariables::Value v;
    v.type = RTREAL;
    v.number = value;
    v.readOnly = readOnly;
    return v;
}

SystemVariables::Value Point(short type, double x, double y, double z, bool readOnly = false)
{
    SystemVariables::Value v;
    v.type = type;
    v.point[0] = x;
    v.point[1] = y;
    v.point[2] = z;
    v.readOnly = readOnly;
    return v;
}

SystemVariables::Value Text(const std::wstring& text, bool readOnly = false)
{
    SystemVariables::Value v;
    v.type = RTSTR;
    v.text = text;
    v.readOnly = readOnly;
    return v;
}

// Keys must be in the form UpperText() gives, because lookups convert the name first and would
// miss an entry written otherwise. The type chosen here is the one set() holds the variable to.
std::map<std::wstring, SystemVariables::Value> StartValues()
{
    const bool ro = true;
    return {
        // Input.
        {L"SNAPMODE", Int(0)},
        {L"SNAPUNIT", Point(RTPOINT, 0.5, 0.5, 0.0)},
        {L"SNAPBASE", Point(RTPOINT, 0.0, 0.0, 0.0)},
        {L"OSMODE", Int(0)},
        {L"APERTURE", Int(10)},
        {L"PICKBOX", Int(3)},
        {L"PICKFIRST", Int(1)},
        // One tiled viewport, number 2 as in model space.
        {L"CVPORT", Int(2, ro)},
        // The view: written by the display.
        {L"SCREENSIZE", Point(RTPOINT, 800.0, 600.0, 0.0, ro)},
        {L"VIEWSIZE", Real(10.0, ro)},
        {L"VIEWCTR", Point(RT3DPOINT, 0.0, 0.0, 0.0, ro)},
        {L"VIEWDIR", Point(RT3DPOINT, 0.0, 0.0, 1.0, ro)},
        {L"TARGET", Point(RT3DPOINT, 0.0, 0.0, 0.0, ro)},
        {L"VIEWTWIST", Real(0.0, ro)},
        {L"VIEWMODE", Int(0, ro)},
        {L"BACKZ", Real(0.0, ro)},
        {L"FRONTZ", Real(0.0, ro)},
        {L"LENSLENGTH", Real(50.0, ro)},
        // The user coordinate system is the world's; the host has no UCS
        // command.
        {L"UCSORG", Point(RT3DPOINT, 0.0, 0.0, 0.0, ro)},
        {L"UCSXDIR", Point(RT3DPOINT, 1.0, 0.0, 0.0, ro)},
        {L"UCSYDIR", Point(RT3DPOINT, 0.0, 1.0, 0.0, ro)},
        {L"WORLDUCS", Int(1, ro)},
        // Drawing defaults.
        {L"TEXTSIZE", Real(2.5)},
        {L"TEXTSTYLE", Text(L"Standard")},
        {L"CLAYER", Text(L"0")},
        {L"CECOLOR", Text(L"BYLAYER")},
        {L"FILLMODE", Int(1)},
        {L"DWGNAME", Text(L"Drawing1.dwg", ro)},
    };
}

bool IsInteger(short type)
{
    return type == RTSHORT || type == RTLONG;
}

}

SystemVariables& SystemVariables::instance()
{
    static SystemVariables s_instance;
    return s_instance;
}

SystemVariables::SystemVariables() : m_values(StartValues())
{
}

void SystemVariables::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the whole table, so variables that setInternal() added go too. Listeners stay
    // registered and are not told.
    m_values = StartValues();
}

int SystemVariables::get(const std::wstring& name, Value& value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_values.find(UpperText(name));
    if (it == m_values.end())
        return RTREJ;
    value = it->second;
    return RTNORM;
}

int SystemVariables::set(const std::wstring& rawName, const resbuf& value)
{
    const std::wstring name = UpperText(rawName);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_values.find(name);
        if (it == m_values.end() || it->second.readOnly)
            return RTREJ;
        Value& target = it->second;
        // The variable's own type decides the conversion and does not change. Every refusal
        // returns before anything is written and skips the notification below.
        switch (target.type) {
        case RTSHORT:
            // A long is taken when it fits a short: 32767 passes, 40000 gives RTREJ.
            if (value.restype == RTSHORT)
                target.number = value.resval.rint;
            else if (value.restype == RTLONG && value.resval.rlong >= -32768 && value.resval.rlong <= 32767)
                target.number = value.resval.rlong;
            else
                return RTREJ;
            break;
        case RTREAL:
            // Both integer types widen to a real, so 3 is stored as 3.0.
            if (value.restype == RTREAL)
                target.number = value.resval.rreal;
            else if (IsInteger(value.restype))
                target.number = value.restype == RTSHORT ? value.resval.rint : value.resval.rlong;
            else
                return RTREJ;
            break;
        case RTPOINT:
        case RT3DPOINT:
            if (value.restype != RTPOINT && value.restype != RT3DPOINT)
                return RTREJ;
            target.point[0] = value.resval.rpoint[0];
            target.point[1] = value.resval.rpoint[1];
            // z is taken only when variable and value are both 3D; otherwise it becomes 0, so an
            // old z does not linger.
            target.point[2] = target.type == RT3DPOINT && value.restype == RT3DPOINT ? value.resval.rpoint[2] : 0.0;
            break;
        case RTSTR:
            if (value.restype != RTSTR || value.resval.rstring == nullptr)
                return RTREJ;
            // The characters are copied, so the caller's buffer stays the caller's.
            target.text = value.resval.rstring;
            break;
        default:
            return RTREJ;
        }
    }
    // Must stay outside the scope above, since notify() locks the same non-recursive mutex.
    // Listeners get the converted name, and are told even when the new value equals the old one.
    notify(name);
    return RTNORM;
}

void SystemVariables::setInternal(const std::wstring& rawName, const Value& value)
{
    const std::wstring name = UpperText(rawName);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Overwrites the type and the read-only flag along with the value, so a variable that
        // commands must not change needs readOnly set in every value passed here.
        m_values[name] = value;
    }
    notify(name);
}

int SystemVariables::getInt(const std::wstring& name, int fallback) const
{
    Value value;
    // A real is not rounded to an integer; it gives the fallback, just as an unknown name does.
    if (get(name, value) != RTNORM || value.type != RTSHORT)
        return fallback;
    return static_cast<int>(value.number);
}

double SystemVariables::getReal(const std::wstring& name, double fallback) const
{
    Value value;
    // Integers are accepted as well; points and texts give the fallback.
    if (get(name, value) != RTNORM || (value.type != RTREAL && value.type != RTSHORT))
        return fallback;
    return value.number;
}

int SystemVariables::addListener(Listener listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Numbers rise from 1 and are not reused, so an old number cannot take off a later listener.
    const int number = m_nextListener++;
    m_listeners.emplace_back(number, std::move(listener));
    return number;
}

void SystemVariables::removeListener(int number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown number, or one already removed, changes nothing.
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->first == number) {
            m_listeners.erase(it);
            return;
        }
    }
}

std::map<std::wstring, SystemVariables::Value> SystemVariables::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

void SystemVariables::notify(const std::wstring& name)
{
    std::vector<std::pair<int, Listener>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The calls run on a copy, so a listener may add or remove listeners meanwhile. One
        // removed during the round is still called if its turn has yet to come.
        listeners = m_listeners;
    }
    for (const auto& entry : listeners)
        entry.second(name);
}

}

int acedGetVar(const wchar_t* name, resbuf* result)
{
    if (name == nullptr || result == nullptr)
        return RTERROR;
    host::SystemVariables::Value value;
    if (host::SystemVariables::instance().get(name, value) != RTNORM) {
        // For an unknown name only restype is written; rbnext and the value keep what they held.
        result->restype = RTNONE;
        return RTREJ;
    }
    result->rbnext = nullptr;
    result->restype = value.type;
    switch (value.type) {
    case RTSHORT:
        result->resval.rint = static_cast<short>(value.number);
        break;
    case RTREAL:
        result->resval.rreal = value.number;
        break;
    case RTSTR: {
        // One extra character for the terminator, which the copy takes along from c_str(). new[]
        // here pairs with delete[] in acutDelString().
        auto* text = new wchar_t[value.text.size() + 1];
        std::memcpy(text, value.text.c_str(), (value.text.size() + 1) * sizeof(wchar_t));
        result->resval.rstring = text;
        break;
    }
    // Both point types land here, and three coordinates are written whichever it is.
    default:
        for (int i = 0; i < 3; ++i)
            result->resval.rpoint[i] = value.point[i];
        break;
    }
    return RTNORM;
}

int acedSetVar(const wchar_t* name, const resbuf* value)
{
    if (name == nullptr || value == nullptr)
        return RTERROR;
    // Goes through set(), so read-only variables are refused on this path.
    return host::SystemVariables::instance().set(name, *value);
}

void acutDelString(wchar_t*& text)
{
    delete[] text;
    // With the caller's pointer nulled, a second call deletes null, which does nothing.
    text = nullptr;
}
