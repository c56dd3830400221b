#pragma once
#include <windows.h>

#include "toolkit/CWindowImplRoot.h"

namespace tk {

// A dialog from a template resource, bound to a C++ object: modal
// (DoModal returns the code given to EndDialog) or modeless (Create).
// Messages go to ProcessWindowMessage; a notification it does not handle
// from a control of the toolkit is reflected back to that control, and the
// rest gets the dialog manager's default processing.  A handled message's result goes
// back the way the message needs: directly for the few messages whose
// answer is the dialog procedure's return value, through DWLP_MSGRESULT for
// all others.
class CDialogImplBase : public CWindowImplRoot
{
public:
    explicit CDialogImplBase(UINT templateId) : m_templateId(templateId) {}
    // A modeless dialog still open is destroyed; a derived class that must
    // see its own teardown destroys it in its own destructor.
    ~CDialogImplBase() override;

    // -1 when the dialog could not be made.
    INT_PTR DoModal(HWND parent, LPARAM initParam = 0);
    HWND Create(HWND parent, LPARAM initParam = 0);
    // Modal: ends the modal loop with the code; modeless: destroys the
    // dialog.
    bool EndDialog(INT_PTR code);
    bool IsModal() const { return m_modal; }

private:
    static INT_PTR CALLBACK StartDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_templateId;
    bool m_modal = false;
};

namespace detail {
// What a dialog procedure returns for a message its map handled: the
// result itself for the few messages that answer that way, TRUE with the
// result in DWLP_MSGRESULT for all others.
INT_PTR DialogProcResult(HWND hwnd, UINT message, LRESULT result);
}

}
