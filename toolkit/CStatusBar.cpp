/*
 * Wraps the common controls' status bar and turns a list of part widths into the right edges the
 * control expects. SetParts stores the widths and OnParentSize applies them, first letting the bar
 * resize and then computing the edges from its new width. Without a window, the methods return
 * false, zero or an empty value, or do nothing.
 */
#include "toolkit/CStatusBar.h"

#include <commctrl.h>

#include <algorithm>

#include "toolkit/CWindowImplRoot.h"

namespace tk {

CStatusBar::~CStatusBar()
{
    Destroy();
}

bool CStatusBar::Create(HWND parent, UINT id, bool sizeGrip)
{
    // A second call replaces the bar. Widths from an earlier SetParts survive and reach the new
    // bar with the next OnParentSize.
    Destroy();
    // The status bar's class comes with the common controls, which register
    // it only when asked.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (sizeGrip ? SBARS_SIZEGRIP : 0);
    m_hwnd = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ToolkitInstance(), nullptr);
    if (m_hwnd == nullptr)
        LogFailure("\ntk: status bar creation failed");
    return m_hwnd != nullptr;
}

void CStatusBar::Destroy()
{
    if (m_hwnd != nullptr)
        DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

std::vector<int> CStatusBar::PartEdges(const std::vector<int>& widths, int barWidth)
{
    int fixed = 0;
    for (int width : widths)
        if (width != kStretch)
            fixed += width;
    // With widths 100, kStretch, 50 in a bar of 400, the fixed parts take 150 and the stretch is
    // 250, giving edges 100, 350, 400. In a bar of 120 the stretch is 0 and the edges are 100,
    // 100, 150, past the bar's end.
    const int stretch = std::max(0, barWidth - fixed);
    std::vector<int> edges;
    int edge = 0;
    for (int width : widths) {
        edge += width == kStretch ? stretch : width;
        edges.push_back(edge);
    }
    return edges;
}

bool CStatusBar::SetParts(std::vector<int> widths)
{
    // The control holds at most 256 parts.
    if (m_hwnd == nullptr || widths.empty() || widths.size() > 256)
        return false;
    // Widths are kept rather than edges, because the stretching part must be worked out anew for
    // each bar width.
    m_widths = std::move(widths);
    OnParentSize();
    return true;
}

void CStatusBar::OnParentSize()
{
    if (m_hwnd == nullptr)
        return;
    // The bar places itself along the parent's bottom edge on WM_SIZE.
    SendMessageW(m_hwnd, WM_SIZE, 0, 0);
    if (m_widths.empty())
        return;
    // Measured only after WM_SIZE; earlier, the client width would still be the old one.
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const std::vector<int> edges = PartEdges(m_widths, client.right);
    SendMessageW(m_hwnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

bool CStatusBar::SetText(int part, const std::wstring& text)
{
    return m_hwnd != nullptr &&
           SendMessageW(m_hwnd, SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::wstring CStatusBar::GetText(int part) const
{
    if (m_hwnd == nullptr)
        return {};
    const LRESULT length = SendMessageW(m_hwnd, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
    // The low word of the reply is the length and the high word the drawing style. The extra
    // character takes the terminating null, which the resize below cuts off.
    std::wstring text(static_cast<size_t>(LOWORD(length)) + 1, L'\0');
    SendMessageW(m_hwnd, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(LOWORD(length));
    return text;
}

std::vector<int> CStatusBar::GetPartEdges() const
{
    if (m_hwnd == nullptr)
        return {};
    // With no buffer the message only returns the number of parts; the second call fills in that
    // many edges.
    const int count = static_cast<int>(SendMessageW(m_hwnd, SB_GETPARTS, 0, 0));
    std::vector<int> edges(static_cast<size_t>(std::max(count, 0)));
    if (!edges.empty())
        SendMessageW(m_hwnd, SB_GETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    return edges;
}

int CStatusBar::Height() const
{
    if (m_hwnd == nullptr)
        return 0;
    RECT rect{};
    GetWindowRect(m_hwnd, &rect);
    return rect.bottom - rect.top;
}

}
