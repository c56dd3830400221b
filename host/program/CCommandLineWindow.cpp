#include "host/program/CCommandLineWindow.h"

#include <algorithm>

#include "host/editor/PromptSession.h"
#include "toolkit/DeviceContexts.h"

namespace host {

namespace {

constexpr UINT kShowPending = WM_APP + 1;
constexpr UINT_PTR kPromptTimer = 1;
constexpr int kHistoryId = 100;
constexpr int kPromptId = 101;
constexpr int kInputId = 102;
constexpr int kLineHeight = 22;
// The prompt's least width; a longer prompt takes what its text needs, up
// to half the window.
constexpr int kPromptWidth = 260;
constexpr int kPromptMargin = 8;

// The prompt the innermost waiting prompt shows, on one line.
std::wstring PromptText()
{
    const PromptSession* session = PromptSession::current();
    // Without a session, or with one that waits for a command, the label falls back to the general
    // prompt.
    if (session == nullptr || session->kind() == PromptSession::Kind::Command)
        return L"Command:";
    std::wstring text = session->prompt();
    // The label has room for one line, so a prompt of "A\nB" shows as "B".
    const std::size_t last = text.find_last_of(L'\n');
    if (last != std::wstring::npos)
        text = text.substr(last + 1);
    return text;
}

}

tk::WindowClassInfo CCommandLineWindow::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"zhost.CommandLine";
    // Windows accepts a system colour index plus one in place of a brush handle.
    info.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    return info;
}

bool CCommandLineWindow::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result,
                                              DWORD mapId)
{
    if (mapId != 0)
        return false;
    switch (message) {
    case WM_CREATE:
        result = OnCreate();
        return true;
    case WM_SIZE:
        result = OnSize(LOWORD(lParam), HIWORD(lParam));
        return true;
    case kShowPending:
        result = OnShowPending();
        return true;
    case WM_TIMER:
        result = OnTimer();
        return true;
    case WM_SETFOCUS:
        result = OnSetFocus();
        return true;
    default:
        return false;
    }
}

void CCommandLineWindow::Append(const std::wstring& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending += text;
    // One posted message covers all text added until it is handled. If the post fails, m_posted
    // stays false and the next Append tries again.
    if (!m_posted && m_hwnd != nullptr)
        m_posted = PostMessageW(m_hwnd, kShowPending, 0, 0) != FALSE;
}

LRESULT CCommandLineWindow::OnCreate()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    m_font.Reset(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New"));
    // The children get a nominal size of 10 by 10 here; OnSize gives them their real places.
    m_history = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                0, 0, 10, 10, m_hwnd, reinterpret_cast<HMENU>(kHistoryId), instance, nullptr);
    m_prompt = CreateWindowExW(0, L"STATIC", L"Command:", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, 0, 0,
                               10, 10, m_hwnd, reinterpret_cast<HMENU>(kPromptId), instance, nullptr);
    HWND input = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10,
                                 10, m_hwnd, reinterpret_cast<HMENU>(kInputId), instance, nullptr);
    // Returning -1 from WM_CREATE makes the creation of the window fail.
    if (m_history == nullptr || m_prompt == nullptr || input == nullptr)
        return -1;
    m_input.SubclassWindow(input);
    for (HWND child : {m_history, m_prompt, input})
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    // A limit of 0 raises the edit control's text limit to its maximum; the default limit would
    // soon stop a long history from growing.
    SendMessageW(m_history, EM_SETLIMITTEXT, 0, 0);
    SetTimer(m_hwnd, kPromptTimer, 100, nullptr);
    // An Append that ran before the handle was set could not post, so its text is announced now.
    // The lock keeps this check and a concurrent Append from both posting.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_pending.empty() && !m_posted)
        m_posted = PostMessageW(m_hwnd, kShowPending, 0, 0) != FALSE;
    return 0;
}

LRESULT CCommandLineWindow::OnSize(int width, int height)
{
    const int historyHeight = height > kLineHeight ? height - kLineHeight : 0;
    MoveWindow(m_history, 0, 0, width, historyHeight, TRUE);
    int promptWidth = std::max(kPromptWidth, PromptTextWidth() + kPromptMargin);
    promptWidth = std::min(promptWidth, width / 2);
    MoveWindow(m_prompt, 0, historyHeight, promptWidth, kLineHeight, TRUE);
    // The text stands at the label's right edge: a label that grows must be
    // painted anew all over, not only where it grew.
    InvalidateRect(m_prompt, nullptr, TRUE);
    MoveWindow(m_input.Hwnd(), promptWidth + 4, historyHeight, width - promptWidth - 4, kLineHeight, TRUE);
    return 0;
}

int CCommandLineWindow::PromptTextWidth() const
{
    if (m_prompt == nullptr || m_promptShown.empty())
        return 0;
    tk::CWindowDC dc(m_prompt);
    if (dc.Get() == nullptr)
        return 0;
    tk::CSelectObject font(dc.Get(), m_font.Get());
    SIZE extent{};
    if (!GetTextExtentPoint32W(dc.Get(), m_promptShown.c_str(), static_cast<int>(m_promptShown.size()), &extent))
        return 0;
    return extent.cx;
}

LRESULT CCommandLineWindow::OnShowPending()
{
    std::wstring text;
    {
        // Text and flag are taken in one locked step, so anything appended afterwards posts a new
        // message. The lock is released before the edit control is touched, and printing threads
        // do not wait for the display.
        std::lock_guard<std::mutex> lock(m_mutex);
        text.swap(m_pending);
        m_posted = false;
    }
    std::wstring shown;
    // The edit control breaks lines at CR LF. Existing CRs are dropped and each LF is expanded, so
    // "\n" and "\r\n" both end up as a single break.
    for (wchar_t c : text) {
        if (c == L'\n')
            shown += L"\r\n";
        else if (c != L'\r')
            shown += c;
    }
    const int end = GetWindowTextLengthW(m_history);
    // An empty selection at the end turns the replacement into an append; FALSE keeps it out of
    // the undo buffer.
    SendMessageW(m_history, EM_SETSEL, end, end);
    SendMessageW(m_history, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(shown.c_str()));
    return 0;
}

LRESULT CCommandLineWindow::OnTimer()
{
    const std::wstring prompt = PromptText();
    if (prompt != m_promptShown) {
        m_promptShown = prompt;
        SetWindowTextW(m_prompt, prompt.c_str());
        RECT client{};
        GetClientRect(m_hwnd, &client);
        OnSize(client.right, client.bottom);
    }
    return 0;
}

LRESULT CCommandLineWindow::OnSetFocus()
{
    // The frame itself takes no typing, so focus given to it is passed on to the input field.
    SetFocus(m_input.Hwnd());
    return 0;
}

}
