#include "controls/CTitleTip.h"

tk::WindowClassInfo CTitleTip::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"TitleTip";
    info.style = CS_SAVEBITS;
    info.background = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    return info;
}

bool CTitleTip::Create(HWND owner, bool themed)
{
    m_themed = themed;
    return tk::CWindowImplBase::Create(owner, RECT{0, 0, 0, 0}, L"", WS_POPUP | WS_BORDER,
                                       WS_EX_TOOLWINDOW | WS_EX_TOPMOST) != nullptr;
}

void CTitleTip::Hide()
{
    if (m_hwnd != nullptr && IsWindowVisible(m_hwnd))
        ShowWindow(m_hwnd, SW_HIDE);
    if (m_hwnd != nullptr && GetCapture() == m_hwnd)
        ReleaseCapture();
}

bool CTitleTip::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD)
{
    // Never activated: the list keeps the focus while its tip shows.
    if (message == WM_MOUSEACTIVATE) {
        result = MA_NOACTIVATE;
        return true;
    }
    return false;
}
