#pragma once
#include <windows.h>

#include <vector>

namespace tk {

class CAccelerator;

// The message loop of a thread that runs modeless windows: before a
// message is dispatched, the accelerator table of a registered window gets
// the keys meant for that window or its children, and a modeless dialog
// gets its keyboard navigation (Tab, arrows, Enter).
class CMessageLoop
{
public:
    // The table is not owned; it must live while the window is registered.
    void AddAccelerator(HWND window, const CAccelerator* table);
    void AddDialog(HWND dialog);
    void Remove(HWND window);

    // True when the message was consumed and must not be dispatched.
    bool PreTranslateMessage(MSG& message) const;
    // Until WM_QUIT; returns its exit code.
    int Run() const;

private:
    struct Entry {
        HWND window;
        const CAccelerator* table;
    };

    std::vector<Entry> m_entries;
};

}
