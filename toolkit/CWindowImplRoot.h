#pragma once
#include <windows.h>

#include "toolkit/CMessageMap.h"

namespace tk {

// What windows and dialogs of the toolkit share: the bound handle, the
// message being handled, and message reflection.
//
// An object is bound to its window through a window property rather than
// GWLP_USERDATA, because a subclassed control may use its user data for
// itself.
class CWindowImplRoot : public CMessageMap
{
public:
    CWindowImplRoot() = default;
    CWindowImplRoot(const CWindowImplRoot&) = delete;
    CWindowImplRoot& operator=(const CWindowImplRoot&) = delete;

    HWND Hwnd() const { return m_hwnd; }

    // The message the innermost running handler of this object was called
    // for, or null outside a handler.
    const MSG* GetCurrentMessage() const { return m_currentMessage; }

    // The object bound to the window, or null.
    static CWindowImplRoot* FromHandle(HWND hwnd);

    // The convention of our windows, and the default of every dispatcher of
    // the toolkit: a notification or control message that a window does not
    // handle itself goes back to the control that sent it, as OCM_BASE + the
    // message, when that control is a window of the toolkit.  Returns true
    // when a control took it; result is then the control's answer.
    static bool ReflectNotifications(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The answer of a control to a reflected message it does not handle: the
    // default processing of the original message.
    static bool DefaultReflectionHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    ~CWindowImplRoot() override = default;

    // Called after WM_NCDESTROY, when the object no longer has a window.
    virtual void OnFinalMessage(HWND) {}

    void Bind(HWND hwnd);
    void Unbind();

    // Runs the map for one message with the current message recorded.
    // Never throws: an exception from a handler is logged and the message
    // counts as not handled, so that its default processing still runs.
    bool DispatchGuarded(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND m_hwnd = nullptr;

private:
    const MSG* m_currentMessage = nullptr;
};

// The module whose resources and window classes the toolkit uses: the
// module object's instance, or the module that holds this code while the
// module object is not initialised (test programs).
HINSTANCE ToolkitInstance();

namespace detail {
// The object whose window is being created on this thread.  The first
// message of the new window binds it: WM_GETMINMAXINFO comes before
// WM_NCCREATE and a dialog gets WM_SETFONT before WM_INITDIALOG, so the
// creation parameters cannot carry it.
CWindowImplRoot*& CreatingObject();
}

// Where the toolkit reports a failure it cannot hand to anybody: the
// debugger output.
void LogFailure(const char* text);

}
