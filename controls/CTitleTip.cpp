#include "controls/CTitleTip.h"

#include <windowsx.h>

#include "controls/ListDrawing.h"
#include "controls/TitleTipPlacement.h"
#include "toolkit/CBufferedPaint.h"
#include "toolkit/CVisualStyles.h"
#include "toolkit/DeviceContexts.h"

namespace {

constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}

tk::WindowClassInfo CTitleTip::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"TitleTip";
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    return info;
}

bool CTitleTip::Create(HWND list, bool themed)
{
    m_list = list;
    m_themed = themed;
    m_backColour = GetSysColor(COLOR_INFOBK);
    m_textColour = DrawsThemed() ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_INFOTEXT);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return false;
    m_font.Reset(CreateFontIndirectW(&metrics.lfMessageFont));
    if (!m_font)
        return false;
    if (tk::CWindowImplBase::Create(list, RECT{0, 0, 0, 0}, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST)
        == nullptr)
        return false;
    if (!m_toolTip.Create(m_hwnd))
        return false;
    m_toolTip.SetMaxTipWidth(0x7FFF);
    return true;
}

bool CTitleTip::DrawsThemed() const { return m_themed && tk::CVisualStyles::Instance().IsAvailable(); }

bool CTitleTip::Show(const RECT& text, const std::wstring& cellText, const std::wstring& toolTipText)
{
    if (m_hwnd == nullptr || cellText.empty())
        return false;
    m_toolTipText = toolTipText;
    m_text = cellText;
    SetWindowTextW(m_hwnd, cellText.c_str());
    RECT measured = text;
    {
        tk::CWindowDC dc(m_hwnd);
        tk::CSelectObject font(dc.Get(), m_font.Get());
        DrawTextW(dc.Get(), cellText.c_str(), static_cast<int>(cellText.size()), &measured, kTextFormat | DT_CALCRECT);
    }
    ListRect tip;
    if (!PlaceTitleTip(ListRect{text.left, text.top, text.right, text.bottom}, measured.right - measured.left, tip))
        return false;
    if (!m_toolTipText.empty()) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = m_hwnd;
        tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
        tool.lpszText = const_cast<wchar_t*>(m_toolTipText.c_str());
        SendMessageW(m_toolTip.Hwnd(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        m_toolTip.Activate(true);
    } else {
        m_toolTip.Activate(false);
    }
    SetWindowPos(m_hwnd, nullptr, tip.left, tip.top, tip.right - tip.left, tip.bottom - tip.top,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    SetCapture(m_hwnd);
    return true;
}

void CTitleTip::Hide()
{
    if (m_hwnd != nullptr && IsWindowVisible(m_hwnd))
        ShowWindow(m_hwnd, SW_HIDE);
    if (m_hwnd != nullptr && GetCapture() == m_hwnd)
        ReleaseCapture();
}

bool CTitleTip::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        RelayMouse(message, wParam, lParam);
        result = 0;
        return true;
    }
    switch (message) {
    case WM_MOUSEACTIVATE:
        // Never activated: the list keeps the focus while its tip shows.
        result = MA_NOACTIVATE;
        return true;
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT:
        OnPaint();
        result = 0;
        return true;
    case WM_DESTROY:
        m_toolTip.Destroy();
        return false;
    default:
        return false;
    }
}

void CTitleTip::OnPaint()
{
    tk::CPaintDC paint(m_hwnd);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Drawn off screen and copied in one piece: on a window DC under Wine
    // the gradient reaches the screen after the text and covers it.
    tk::CBufferedPaint buffer(paint.Get(), client);
    HDC dc = buffer.Get();
    if (DrawsThemed()) {
        FillSolidRect(dc, client, GetSysColor(COLOR_WINDOW));
        tk::CSelectObject hollow(dc, GetStockObject(NULL_BRUSH));
        tk::CPen outer(CreatePen(PS_SOLID, 1, kOuterFrame));
        tk::CPen inner(CreatePen(PS_SOLID, 1, kInnerFrame));
        {
            tk::CSelectObject pen(dc, outer.Get());
            RoundRect(dc, client.left, client.top, client.right, client.bottom, 5, 5);
        }
        {
            tk::CSelectObject pen(dc, inner.Get());
            RoundRect(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1, 2, 2);
        }
        DrawGradientRect(dc, RECT{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2}, kGradientTop,
                         kGradientBottom);
    } else {
        FillSolidRect(dc, client, m_backColour);
        tk::CBrush frame(CreateSolidBrush(m_textColour));
        FrameRect(dc, &client, frame.Get());
    }
    tk::CSelectObject font(dc, m_font.Get());
    SetTextColor(dc, m_textColour);
    SetBkMode(dc, TRANSPARENT);
    RECT area = client;
    area.left += 4;
    DrawTextW(dc, m_text.c_str(), static_cast<int>(m_text.size()), &area, kTextFormat);
}

void CTitleTip::RelayMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_toolTip.RelayEvent(m_hwnd, message, wParam, lParam);
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(m_hwnd, &screen);
    if (message == WM_MOUSEMOVE) {
        RECT window{};
        GetWindowRect(m_hwnd, &window);
        if (!PtInRect(&window, screen))
            Hide();
        return;
    }
    if (m_list == nullptr)
        return;
    const LRESULT hit = SendMessageW(m_list, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTCLIENT) {
        POINT client = screen;
        ScreenToClient(m_list, &client);
        PostMessageW(m_list, message, wParam, MAKELPARAM(client.x, client.y));
        return;
    }
    UINT nonClient = 0;
    switch (message) {
    case WM_LBUTTONDOWN: nonClient = WM_NCLBUTTONDOWN; break;
    case WM_LBUTTONUP: nonClient = WM_NCLBUTTONUP; break;
    case WM_LBUTTONDBLCLK: nonClient = WM_NCLBUTTONDBLCLK; break;
    case WM_RBUTTONDOWN: nonClient = WM_NCRBUTTONDOWN; break;
    case WM_RBUTTONUP: nonClient = WM_NCRBUTTONUP; break;
    case WM_RBUTTONDBLCLK: nonClient = WM_NCRBUTTONDBLCLK; break;
    case WM_MBUTTONDOWN: nonClient = WM_NCMBUTTONDOWN; break;
    case WM_MBUTTONUP: nonClient = WM_NCMBUTTONUP; break;
    case WM_MBUTTONDBLCLK: nonClient = WM_NCMBUTTONDBLCLK; break;
    default: return;
    }
    PostMessageW(m_list, nonClient, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
}
