#include "toolkit/CWindowImplRoot.h"

#include <olectl.h>

#include "toolkit/CModule.h"

namespace tk {
namespace {

const wchar_t kBindingProperty[] = L"tk.CWindowImplRoot";

// The control a notification or control message comes from, or null when
// the message does not name one.
HWND SenderOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Zero for menu and accelerator commands, which therefore are not reflected.
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return lParam != 0 ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_PARENTNOTIFY:
        // Only these two events carry a child handle in lParam; for mouse clicks it holds
        // coordinates.
        return LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY ? reinterpret_cast<HWND>(lParam)
                                                                           : nullptr;
    // A zero control id means a menu, which has no window to reflect to.
    case WM_DRAWITEM:
        return wParam != 0 ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_MEASUREITEM:
        // This structure has no window handle, so the control is looked up by its id among the
        // children of hwnd.
        return wParam != 0 ? GetDlgItem(hwnd, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID))
                           : nullptr;
    case WM_COMPAREITEM:
        return wParam != 0 ? reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_DELETEITEM:
        return wParam != 0 ? reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // A window's own scroll bar sends zero here, which counts as no sender.
        return reinterpret_cast<HWND>(lParam);
    default:
        return nullptr;
    }
}

}

HINSTANCE ToolkitInstance()
{
    HINSTANCE instance = CModule::Instance().GetModuleInstance();
    if (instance != nullptr)
        return instance;
    HMODULE module = nullptr;
    // The address of this function identifies the module. The reference count stays unchanged, so
    // no FreeLibrary is owed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ToolkitInstance), &module);
    return module;
}

namespace detail {
CWindowImplRoot*& CreatingObject()
{
    // One slot per thread, so windows created on two threads at once cannot pick up each other's
    // object.
    thread_local CWindowImplRoot* t_creating = nullptr;
    return t_creating;
}
}

void LogFailure(const char* text)
{
    OutputDebugStringA(text);
}

CWindowImplRoot* CWindowImplRoot::FromHandle(HWND hwnd)
{
    return hwnd != nullptr ? static_cast<CWindowImplRoot*>(GetPropW(hwnd, kBindingProperty)) : nullptr;
}

void CWindowImplRoot::Bind(HWND hwnd)
{
    m_hwnd = hwnd;
    // Stored as a CWindowImplRoot pointer, the very type FromHandle casts back to.
    SetPropW(hwnd, kBindingProperty, this);
}

void CWindowImplRoot::Unbind()
{
    // A second call does nothing, since the first one cleared the handle.
    if (m_hwnd != nullptr)
        RemovePropW(m_hwnd, kBindingProperty);
    m_hwnd = nullptr;
}

bool CWindowImplRoot::DispatchGuarded(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Lives on the stack, so the pointer is good only until the handler returns. Time and cursor
    // position are not filled in.
    const MSG current{hwnd, message, wParam, lParam, 0, {0, 0}};
    const MSG* previous = m_currentMessage;
    m_currentMessage = &current;
    bool handled = false;
    try {
        handled = DispatchMessageToMap(hwnd, message, wParam, lParam, result, 0);
    } catch (...) {
        // An exception must not unwind through the system's window code.
        LogFailure("\ntk: exception in a message handler");
        handled = false;
    }
    // Handlers nest: one that sends its own window another message gets its own message back here,
    // even when the inner handler threw.
    m_currentMessage = previous;
    return handled;
}

bool CWindowImplRoot::ReflectNotifications(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND sender = SenderOf(hwnd, message, wParam, lParam);
    // A window never reflects to itself (WM_CTLCOLORDLG names the dialog).
    // Only a window of the toolkit knows the reflected messages: a plain
    // control would answer a reflected WM_CTLCOLORSTATIC with no brush.
    if (sender == nullptr || sender == hwnd || !::IsWindow(sender) || FromHandle(sender) == nullptr)
        return false;
    result = SendMessageW(sender, OCM__BASE + message, wParam, lParam);
    return true;
}

bool CWindowImplRoot::DefaultReflectionHandler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                               LRESULT& result)
{
    // WM_PARENTNOTIFY is the highest message SenderOf knows, so it closes the range.
    if (message < OCM__BASE || message > OCM__BASE + WM_PARENTNOTIFY)
        return false;
    // For example, 0x2138 becomes 0x0138, WM_CTLCOLORSTATIC, and the parent gets the system's
    // default brush.
    result = ::DefWindowProcW(hwnd, message - OCM__BASE, wParam, lParam);
    return true;
}

}
