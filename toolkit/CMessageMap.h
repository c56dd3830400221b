#pragma once
#include <windows.h>

namespace tk {

// Anything that handles window messages: windows, dialogs, and objects that
// contain windows (a contained window sends its messages to its container's
// map with its own map id).
//
// A map is a switch in ProcessWindowMessage.  Before it runs, the dispatcher
// marks the message handled; a handler that wants the message to go on to
// the default processing calls SetMsgHandled(false).  The flag is saved and
// restored around every dispatch, so a message sent from inside a handler
// (SetWindowText sends WM_SETTEXT, for one) cannot change the verdict of the
// handler that is still running.
class CMessageMap
{
public:
    virtual ~CMessageMap() = default;

    // Returns true when the message was handled; result is then what the
    // window procedure returns.  mapId 0 is the main map; contained windows
    // use the alternate maps.
    virtual bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result, DWORD mapId) = 0;

    bool IsMsgHandled() const { return m_handled; }
    void SetMsgHandled(bool handled) { m_handled = handled; }

    // Runs ProcessWindowMessage with the handled flag set first and restored
    // afterwards.  Every dispatcher of the toolkit goes through here.
    bool DispatchMessageToMap(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId)
    {
        const bool saved = m_handled;
        m_handled = true;
        const bool handled = ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
        m_handled = saved;
        return handled;
    }

private:
    bool m_handled = true;
};

}
