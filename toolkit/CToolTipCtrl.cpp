#include "toolkit/CToolTipCtrl.h"

#include "toolkit/CWindowImplRoot.h"

namespace tk {

bool CToolTipCtrl::Create(HWND owner)
{
    Destroy();
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    m_hwnd = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             ToolkitInstance(), nullptr);
    if (m_hwnd == nullptr) {
        LogFailure("\ntk: the tooltip control could not be made");
        return false;
    }
    m_owner = owner;
    return true;
}

void CToolTipCtrl::Destroy()
{
    if (m_hwnd != nullptr && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
    m_owner = nullptr;
}

void CToolTipCtrl::SetMaxTipWidth(int width) const
{
    if (m_hwnd != nullptr)
        SendMessageW(m_hwnd, TTM_SETMAXTIPWIDTH, 0, width);
}

void CToolTipCtrl::RelayEvent(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (m_hwnd == nullptr)
        return;
    MSG msg{owner, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {0, 0}};
    SendMessageW(m_hwnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void CToolTipCtrl::Activate(bool active) const
{
    if (m_hwnd != nullptr)
        SendMessageW(m_hwnd, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

bool CToolTipCtrl::AddTool(UINT id, const RECT& rect, const wchar_t* text) const
{
    if (m_hwnd == nullptr)
        return false;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_owner;
    tool.uId = id;
    tool.rect = rect;
    tool.lpszText = const_cast<wchar_t*>(text);
    return SendMessageW(m_hwnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

void CToolTipCtrl::DelTool(UINT id) const
{
    if (m_hwnd == nullptr)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_owner;
    tool.uId = id;
    SendMessageW(m_hwnd, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

int CToolTipCtrl::GetToolCount() const
{
    return m_hwnd != nullptr ? static_cast<int>(SendMessageW(m_hwnd, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

}
