#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace host {

// Answers the message boxes and task dialogs of this process for a script,
// from whichever thread shows them, and records what they said.  A box is
// answered with its default button (OK where there is one).  Message boxes
// are known by what they hold: their text control (id 0xFFFF), command
// buttons and nothing but labels besides; task dialogs by their content
// control (id 0xF001), as this Wine builds them.  Every other dialog (the
// progress dialog, the plug-in's own windows) is left alone.
class BoxAnswerer
{
public:
    struct Box {
        std::wstring title;
        std::wstring text;
    };

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool Enabled() const { return m_enabled; }
    // Answers every box that is up now.
    void Scan();
    const std::vector<Box>& Boxes() const { return m_boxes; }

private:
    bool m_enabled = false;
    std::vector<Box> m_boxes;
    std::vector<HWND> m_answered;
};

}
