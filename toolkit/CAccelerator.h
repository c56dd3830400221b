#pragma once
#include <windows.h>

#include <vector>

namespace tk {

// The owner of one accelerator table: loaded from a resource (the system
// frees those with the module) or built from entries (destroyed here).
class CAccelerator
{
public:
    CAccelerator() = default;
    ~CAccelerator() { Reset(); }
    CAccelerator(const CAccelerator&) = delete;
    CAccelerator& operator=(const CAccelerator&) = delete;

    bool Load(HINSTANCE instance, UINT id);
    bool Create(const std::vector<ACCEL>& entries);
    void Reset();

    HACCEL Get() const { return m_table; }
    explicit operator bool() const { return m_table != nullptr; }

    // True when the message was a key of the table; the command has then
    // been sent to the window.
    bool Translate(HWND window, MSG& message) const;

private:
    HACCEL m_table = nullptr;
    bool m_created = false;
};

}
