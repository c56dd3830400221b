#include "toolkit/CDialogImplBase.h"

namespace tk {

CDialogImplBase::~CDialogImplBase()
{
    if (m_hwnd == nullptr)
        return;
    // The derived map is gone: nothing may reach it during the teardown.
    HWND hwnd = m_hwnd;
    Unbind();
    if (!m_modal)
        ::DestroyWindow(hwnd);
}

INT_PTR CDialogImplBase::DoModal(HWND parent, LPARAM initParam)
{
    if (m_hwnd != nullptr)
        return -1;
    m_modal = true;
    detail::CreatingObject() = this;
    const INT_PTR code = DialogBoxParamW(ToolkitInstance(), MAKEINTRESOURCEW(m_templateId), parent,
                                         &CDialogImplBase::StartDialogProc, initParam);
    // If creation fails before any message arrives, the slot still holds this object, and a later
    // window could be bound to it by mistake.
    detail::CreatingObject() = nullptr;
    if (code == -1)
        LogFailure("\ntk: DialogBoxParamW failed");
    return code;
}

HWND CDialogImplBase::Create(HWND parent, LPARAM initParam)
{
    if (m_hwnd != nullptr)
        return nullptr;
    m_modal = false;
    detail::CreatingObject() = this;
    HWND hwnd = CreateDialogParamW(ToolkitInstance(), MAKEINTRESOURCEW(m_templateId), parent,
                                   &CDialogImplBase::StartDialogProc, initParam);
    detail::CreatingObject() = nullptr;
    if (hwnd == nullptr)
        LogFailure("\ntk: CreateDialogParamW failed");
    return hwnd;
}

bool CDialogImplBase::EndDialog(INT_PTR code)
{
    if (m_hwnd == nullptr)
        return false;
    return m_modal ? ::EndDialog(m_hwnd, code) != FALSE : ::DestroyWindow(m_hwnd) != FALSE;
}

INT_PTR CALLBACK CDialogImplBase::StartDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A reference to the slot itself, so that the assignment below empties it before any handler
    // runs.
    CWindowImplRoot*& creating = detail::CreatingObject();
    auto* self = static_cast<CDialogImplBase*>(creating);
    if (self == nullptr)
        return FALSE;
    creating = nullptr;
    self->Bind(hwnd);
    SetWindowLongPtrW(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&CDialogImplBase::DialogProc));
    // The message that triggered the binding is dispatched as well; otherwise the object would
    // miss it.
    return DialogProc(hwnd, message, wParam, lParam);
}

INT_PTR CALLBACK CDialogImplBase::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CDialogImplBase*>(FromHandle(hwnd));
    if (self == nullptr)
        return FALSE;
    LRESULT result = 0;
    // An owner-drawn control of the toolkit in a dialog that does not handle
    // its notifications gets them back all the same.
    const bool handled = self->DispatchGuarded(hwnd, message, wParam, lParam, result)
        || ReflectNotifications(hwnd, message, wParam, lParam, result);
    if (message == WM_NCDESTROY) {
        self->Unbind();
        try {
            self->OnFinalMessage(hwnd);
        } catch (...) {
            LogFailure("\ntk: exception in OnFinalMessage");
        }
    }
    if (!handled)
        return FALSE;
    return detail::DialogProcResult(hwnd, message, result);
}

namespace detail {
INT_PTR DialogProcResult(HWND hwnd, UINT message, LRESULT result)
{
    switch (message) {
    // These answer through the return value of the dialog procedure.
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return static_cast<INT_PTR>(result);
    default:
        // For example, a handled WM_COMMAND with result 5 returns TRUE and stores 5 in the window.
        // WM_NCDESTROY is the window's last message, so nothing is stored for it.
        if (message != WM_NCDESTROY)
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
}
}

}
