/*
 * Turns Enter and Escape in the input field into entries of the InputQueue: Enter pushes the typed
 * line, Escape a cancel, and both empty the field. For other keys the handler returns false, which
 * reports the message as not handled.
 */
#include "host/program/CCommandInputEdit.h"

#include <string>

#include "host/editor/InputQueue.h"

namespace host {

bool CCommandInputEdit::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result,
                                             DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam != VK_RETURN && wParam != VK_ESCAPE)
            return false;
        result = OnKeyDown(wParam);
        return true;
    case WM_CHAR:
        // The edit control beeps at Enter and Escape; both are handled at
        // WM_KEYDOWN already.
        if (wParam != L'\r' && wParam != 0x1B)
            return false;
        result = 0;
        return true;
    case WM_GETDLGCODE:
        result = OnGetDialogCode();
        return true;
    default:
        return false;
    }
}

LRESULT CCommandInputEdit::OnKeyDown(WPARAM key)
{
    if (key == VK_ESCAPE) {
        SetWindowTextW(m_hwnd, L"");
        InputQueue::instance().pushCancel();
        return 0;
    }
    // A bare Enter is not filtered out: it pushes an empty line.
    const int length = GetWindowTextLengthW(m_hwnd);
    std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(m_hwnd, line.data(), length + 1);
    // Removes the element that was reserved for the terminator.
    line.resize(static_cast<std::size_t>(length));
    SetWindowTextW(m_hwnd, L"");
    InputQueue::instance().pushLine(line);
    return 0;
}

// Asking for all keys keeps a dialog manager from taking Enter and Escape for itself; the flags of
// the default handler are kept alongside.
LRESULT CCommandInputEdit::OnGetDialogCode()
{
    return DLGC_WANTALLKEYS | DefWindowProc();
}

}
