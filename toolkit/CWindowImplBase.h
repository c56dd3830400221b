#pragma once
#include <windows.h>

#include <string>

#include "toolkit/CWindowImplRoot.h"

namespace tk {

// How a window class of the toolkit is registered.  With a base class name
// the class is a superclass: it starts from the base class's registration
// and keeps the base's procedure as the default for what the map passes on.
struct WindowClassInfo {
    std::wstring name;
    std::wstring baseClassName;
    UINT style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    // IDC_ARROW, spelled wide: the build does not define UNICODE.
    LPCWSTR cursor = MAKEINTRESOURCEW(32512);
};

// A window bound to a C++ object: created from a class of the toolkit, or
// an existing window subclassed.  Messages go to ProcessWindowMessage (map
// 0).  What it does not handle: a notification or control message from a
// child window of the toolkit is reflected back to that child (so an
// owner-drawn control works in any parent); a reflected message the window
// itself does not take gets the default processing of the original
// message; the rest goes to the default procedure: DefWindowProc for our
// own classes, the base class's procedure for a superclass, the original
// procedure for a subclassed window.
//
// The object owns a window it created: destroying the object destroys the
// window.  A subclassed window is given back to its original procedure.
class CWindowImplBase : public CWindowImplRoot
{
public:
    CWindowImplBase() = default;
    ~CWindowImplBase() override;

    HWND Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style, DWORD exStyle = 0,
                UINT id = 0);
    bool SubclassWindow(HWND hwnd);
    // The dialog's control of that id.  A subclassed control was created
    // before the object knew it: it gets no WM_CREATE, so a control that
    // sets itself up there runs that set-up itself after this.
    bool SubclassDlgItem(HWND dialog, int id);
    // Null when another procedure was put on top of ours since.  The object
    // then lets go of the window all the same when it goes, and our
    // procedure, still in the chain, passes everything on to the window's
    // original procedure.
    HWND UnsubclassWindow();
    // Destroys a window the object created; a subclassed one is left alone.
    void DestroyWindow();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled.
    LRESULT DefWindowProc();

    // Registers the class once, for windows that others create by its name
    // (a dialog template's control, for one); Create does it by itself.
    // baseProc receives the procedure a superclass passes messages on to.
    static bool RegisterWindowClass(const WindowClassInfo& info, WNDPROC* baseProc = nullptr);
    // Unregisters every class the toolkit registered (module teardown).
    static void UnregisterClasses();

protected:
    // The class Create uses.  Windows of one class share one registration.
    virtual WindowClassInfo GetWndClassInfo() const;

private:
    static LRESULT CALLBACK StartWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC m_defaultProc = ::DefWindowProcW;
    bool m_subclassed = false;
};

}
