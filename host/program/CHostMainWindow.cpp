#include "host/program/CHostMainWindow.h"

#include "host/display/DrawingView.h"
#include "host/program/MessageLoop.h"

namespace host {

const wchar_t CHostMainWindow::kTitle[] = L"Zonimax stand-in host";
const wchar_t CHostMainWindow::kDrawingTitle[] = L"Drawing";

tk::WindowClassInfo CHostMainWindow::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"zhost.MainWindow";
    // A system color index plus one, cast to a brush, is how a window class names a system color
    // as its background.
    info.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    return info;
}

bool CHostMainWindow::CreateFrame(int width, int height, bool show)
{
    const RECT frame{0, 0, width, height};
    if (Create(nullptr, frame, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN) == nullptr)
        return false;
    // The size here does not matter: OnSize lays out both children below, once they exist, so the
    // layout is right even when the frame stays hidden.
    const RECT child{0, 0, 10, 10};
    if (m_drawing.Create(m_hwnd, child, kDrawingTitle, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS) == nullptr ||
        m_commandLine.Create(m_hwnd, child, L"Command line", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN) == nullptr)
        return false;
    m_drawing.SetKeyTarget(m_commandLine.InputWindow());
    RECT client{};
    GetClientRect(m_hwnd, &client);
    OnSize(client.right, client.bottom);
    // The first painter redraws before it returns, the second leaves that to the next WM_PAINT.
    // Both capture this, so the window object has to outlive their use.
    DrawingView::instance().setPainters(
        [this] {
            InvalidateRect(m_drawing.Hwnd(), nullptr, FALSE);
            UpdateWindow(m_drawing.Hwnd());
        },
        [this] { InvalidateRect(m_drawing.Hwnd(), nullptr, FALSE); });
    if (show) {
        ShowWindow(m_hwnd, SW_SHOWNORMAL);
        UpdateWindow(m_hwnd);
    }
    return true;
}

void CHostMainWindow::SetDocumentName(const std::wstring& name)
{
    const std::wstring title = std::wstring(kTitle) + L" - " + name;
    SetWindowTextW(m_hwnd, title.c_str());
}

bool CHostMainWindow::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_SIZE:
        result = OnSize(LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_CLOSE:
        result = OnClose();
        return true;
    case WM_SETFOCUS:
        result = OnSetFocus();
        return true;
    case WM_PARENTNOTIFY:
        // A child window made later (a plug-in's info window beside the
        // cursor) lies beneath the ones made before it; the drawing view
        // goes back beneath it, or it would paint over the new window and
        // leave it unpainted.
        if (LOWORD(wParam) == WM_CREATE)
            SetWindowPos(m_drawing.Hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return false;
    default:
        return false;
    }
}

LRESULT CHostMainWindow::OnSize(int width, int height)
{
    // The command line gets its preferred height only if the drawing keeps more than that; in a
    // lower window it gets a third.
    const int lineHeight = height > CCommandLineWindow::kPreferredHeight * 2 ? CCommandLineWindow::kPreferredHeight
                                                                               : height / 3;
    MoveWindow(m_drawing.Hwnd(), 0, 0, width, height - lineHeight, TRUE);
    MoveWindow(m_commandLine.Hwnd(), 0, height - lineHeight, width, lineHeight, TRUE);
    return 0;
}

LRESULT CHostMainWindow::OnClose()
{
    // The window stays until the command loop has unwound; the program
    // destroys it on the way out.
    MessageLoop::Quit(0);
    return 0;
}

LRESULT CHostMainWindow::OnSetFocus()
{
    SetFocus(m_commandLine.InputWindow());
    return 0;
}

}
