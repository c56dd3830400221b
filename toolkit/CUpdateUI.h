#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <utility>

namespace tk {

// The state of a window's commands, kept in one table that the window
// fills whenever its state changes (or just before a menu opens), and
// applied to whatever shows the commands: the items of a menu popup as it
// opens, and child windows whose control id is the command id (buttons of
// a dialog or a panel).  A command the table does not list is left alone.
class CUpdateUI
{
public:
    struct State {
        bool enabled = true;
        bool checked = false;
        // Empty: the item keeps the text it has.
        std::wstring text;
    };

    // Enabled, unchecked, with the text the item has.
    void Add(UINT id) { m_states[id]; }
    void Add(UINT id, State state) { m_states[id] = std::move(state); }
    void Remove(UINT id) { m_states.erase(id); }
    void SetEnabled(UINT id, bool enabled) { m_states[id].enabled = enabled; }
    void SetChecked(UINT id, bool checked) { m_states[id].checked = checked; }
    void SetText(UINT id, std::wstring text) { m_states[id].text = std::move(text); }
    // Null when the command is not listed.
    const State* Find(UINT id) const;

    // Every listed item of the menu, submenus included.
    void ApplyToMenu(HMENU menu) const;
    // From WM_INITMENUPOPUP: the popup about to open.  The window menu is
    // the system's and is left alone.
    void OnInitMenuPopup(WPARAM wParam, LPARAM lParam) const;
    // Every direct child of the window whose id is listed: enabled state,
    // the check of a check box or radio button, and the text.
    void ApplyToChildWindows(HWND parent) const;

private:
    std::map<UINT, State> m_states;
};

}
