#include "host/program/MessageLoop.h"

#include "host/editor/InputQueue.h"
#include "host/editor/acedFilterWinMsg.h"
#include "host/editor/PromptSession.h"

namespace host {

namespace {

DWORD g_uiThread = 0;
bool g_quitting = false;
int g_exitCode = 0;
// CTRL as a scripted pick set it; put back when the next input is taken.
bool g_controlSet = false;

void SetControlKey(bool down)
{
    BYTE keys[256];
    if (!GetKeyboardState(keys))
        return;
    const BYTE state = down ? 0x80 : 0x00;
    keys[VK_CONTROL] = state;
    keys[VK_LCONTROL] = state;
    SetKeyboardState(keys);
}

// The commands read CTRL with GetKeyState after a pick returns; a click of
// the mouse brings its own key state, a scripted pick must make it.
void Delivered(const InputEvent& event)
{
    const bool control = event.kind == InputEvent::Kind::Pick && event.control;
    if (control || g_controlSet) {
        SetControlKey(control);
        g_controlSet = control;
    }
}

}

void MessageLoop::Install()
{
    g_uiThread = GetCurrentThreadId();
    g_quitting = false;
    g_exitCode = 0;
    PromptSession::setHooks({&MessageLoop::Pump, &Delivered});
    InputQueue::instance().setWakeUp([] { PostThreadMessageW(g_uiThread, WM_NULL, 0, 0); });
}

bool MessageLoop::Pump()
{
    if (g_quitting)
        return false;
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            g_quitting = true;
            g_exitCode = static_cast<int>(msg.wParam);
            return false;
        }
        // A plug-in's modeless window sees the message first: its
        // accelerators and dialog keys work only when it does.
        if (!FilterWinMsg(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (g_quitting)
            return false;
        if (!InputQueue::instance().empty())
            break;
    }
    return !g_quitting;
}

void MessageLoop::Quit(int exitCode)
{
    if (g_quitting)
        return;
    g_quitting = true;
    g_exitCode = exitCode;
    PostQuitMessage(exitCode);
}

bool MessageLoop::Quitting()
{
    return g_quitting;
}

int MessageLoop::ExitCode()
{
    return g_exitCode;
}

}
