#include "host/program/CScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <fstream>

#include "host/app/AcApDocManager.h"
#include "host/database/AcDbDatabase.h"
#include "host/display/DrawingView.h"
#include "host/editor/CommandLine.h"
#include "host/editor/InputQueue.h"
#include "host/editor/PromptSession.h"
#include "host/program/CHostMainWindow.h"
#include "host/program/ClipboardText.h"
#include "host/program/DrawingDocument.h"
#include "host/program/JsonWriter.h"
#include "host/program/MessageLoop.h"
#include "host/program/ScreenCapture.h"
#include "host/program/StateDump.h"
#include "host/program/ZoomExtents.h"
#include "toolkit/CGdiObject.h"

namespace host {

namespace {

// The runner's pace: often enough that scripts run fast, seldom enough
// that a waiting prompt's loop is not kept busy.
constexpr UINT kTickMilliseconds = 10;
// Used by ParseSeconds when a waiting directive names no time limit.
constexpr double kDefaultWaitSeconds = 10.0;

// The timer callback gets no context pointer, so it finds its runner here; Start sets it and the
// destructor clears it.
CScriptRunner* g_runner = nullptr;

// Carries the wanted title into the enumeration callback and the match back out; found stays null
// when nothing matches.
struct WindowSearch {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Windows of other processes and hidden ones are passed over. TRUE keeps the enumeration
    // going, FALSE below ends it at the first match.
    if (process != GetCurrentProcessId() || !IsWindowVisible(window))
        return TRUE;
    const int length = GetWindowTextLengthW(window);
    // The extra character leaves room for the terminator. The resize then cuts to what was really
    // copied, since the reported length may be larger than the text.
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), length + 1)));
    if (title == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible window of this process with exactly that title: top-level
// windows first, then the children of the main window.
HWND FindWindowByTitle(const std::wstring& title, HWND mainWindow)
{
    WindowSearch search{title};
    EnumWindows(&MatchTitle, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr && mainWindow != nullptr)
        EnumChildWindows(mainWindow, &MatchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ParseSeconds(const ScriptLine& line, std::size_t index, double& seconds)
{
    seconds = kDefaultWaitSeconds;
    if (line.args.size() <= index)
        return true;
    wchar_t* end = nullptr;
    seconds = std::wcstod(line.args[index].c_str(), &end);
    // The whole argument has to be a number: 2.5 passes, while 2.5s leaves end at the s and is
    // refused, as is a negative value.
    return end != nullptr && *end == L'\0' && seconds >= 0.0;
}

bool ParseId(const std::wstring& text, int& id)
{
    wchar_t* end = nullptr;
    // Base 0 accepts decimal and hexadecimal, so 16 and 0x10 name the same id; a leading zero
    // means octal.
    const long value = std::wcstol(text.c_str(), &end, 0);
    id = static_cast<int>(value);
    return end != nullptr && *end == L'\0' && !text.empty();
}

bool WriteFile(const std::wstring& path, const std::string& bytes)
{
    // Binary mode keeps the bytes as they were built, without turning line feeds into carriage
    // return pairs.
    std::ofstream file(path.c_str(), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}

CScriptRunner::CScriptRunner(CHostMainWindow& window, std::vector<ScriptLine> lines, bool quitAtEnd)
    : m_window(window), m_lines(std::move(lines)), m_quitAtEnd(quitAtEnd)
{
}

CScriptRunner::~CScriptRunner()
{
    if (m_timer != 0)
        KillTimer(nullptr, m_timer);
    // A timer message already in the queue can still arrive after KillTimer; with the pointer
    // cleared, OnTimer finds no runner and does nothing.
    if (g_runner == this)
        g_runner = nullptr;
}

void CScriptRunner::Start()
{
    g_runner = this;
    // Without a window the system ignores the id passed in and returns a new one, which the
    // destructor needs to stop the timer.
    m_timer = SetTimer(nullptr, 0, kTickMilliseconds, &CScriptRunner::OnTimer);
}

void CALLBACK CScriptRunner::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // A timer procedure is called from the message loop: nothing may
    // escape from it.
    try {
        if (g_runner != nullptr)
            g_runner->Tick();
    } catch (...) {
        if (g_runner != nullptr)
            g_runner->Finish(1);
    }
}

bool CScriptRunner::InputWanted() const
{
    // An entry still in the queue means that the prompt has yet to take the answer before, so a
    // waiting prompt alone is not enough.
    return PromptSession::waitingForInput() && InputQueue::instance().empty();
}

void CScriptRunner::Tick()
{
    // A directive may run a loop of its own (a message box of a failing
    // save); the ticks it dispatches must not run the script beneath it.
    if (m_running || m_finished)
        return;
    m_running = true;
    m_boxes.Scan();
    m_fileDialogs.Scan();
    while (m_next < m_lines.size() && !m_finished) {
        const bool gaveInput = m_lines[m_next].kind == ScriptLine::Kind::Input;
        const Step step = Run(m_lines[m_next]);
        if (step == Step::Wait)
            break;
        if (step == Step::Fail) {
            Report(m_lines[m_next], L"failed: " + m_lines[m_next].text + L": " + m_failure);
            Finish(1);
            break;
        }
        ++m_next;
        m_waiting = false;
        // Input is taken by the prompt once this tick returns; the next
        // line waits for that.
        if (gaveInput || !InputQueue::instance().empty())
            break;
    }
    if (m_next >= m_lines.size() && !m_finished && InputQueue::instance().empty())
        Finish(0);
    m_running = false;
}

void CScriptRunner::Finish(int exitCode)
{
    m_finished = true;
    if (m_timer != 0) {
        KillTimer(nullptr, m_timer);
        m_timer = 0;
    }
    if (m_quitAtEnd || exitCode != 0)
        MessageLoop::Quit(exitCode);
}

void CScriptRunner::Ended()
{
    if (m_failed || m_next >= m_lines.size() || !m_quitAtEnd)
        return;
    // Whatever ended the program (the window closed, a QUIT line, a loop
    // the script's timer could not reach until the end), the lines after
    // this one never ran: the script did not do what it says.
    Report(m_lines[m_next], L"stopped: " + m_lines[m_next].text + L": the host ended before the line had run");
}

void CScriptRunner::Report(const ScriptLine& line, const std::wstring& what)
{
    const std::wstring report = L"\nScript line " + std::to_wstring(line.number) + L" " + what + L"\n";
    CommandLine::instance().write(report);
    std::fputws(report.c_str(), stderr);
    m_failed = true;
}

CScriptRunner::Step CScriptRunner::Failure(const std::wstring& reason)
{
    m_failure = reason;
    return Step::Fail;
}

CScriptRunner::Step CScriptRunner::Run(const ScriptLine& line)
{
    switch (line.kind) {
    case ScriptLine::Kind::Comment:
        return Step::Next;
    case ScriptLine::Kind::Input:
        if (!InputWanted())
            return Step::Wait;
        InputQueue::instance().pushLine(line.text);
        return Step::Next;
    case ScriptLine::Kind::Directive:
        if (!line.valid)
            return Failure(L"unterminated quote or empty directive");
        return RunDirective(line);
    }
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::RunDirective(const ScriptLine& line)
{
    const std::wstring& name = line.name;
    if (name == L"open")
        return Open(line);
    if (name == L"save")
        return Save(line);
    if (name == L"move")
        return Move(line);
    if (name == L"pick")
        return Pick(line);
    if (name == L"cursor")
        return Cursor(line);
    if (name == L"pause")
        return Pause(line);
    if (name == L"escape") {
        if (!InputWanted())
            return Step::Wait;
        InputQueue::instance().pushCancel();
        return Step::Next;
    }
    if (name == L"zoom")
        return Zoom(line);
    if (name == L"wait-window")
        return WaitWindow(line, false);
    if (name == L"wait-gone")
        return WaitWindow(line, true);
    if (name == L"press")
        return Post(line, true);
    if (name == L"command")
        return Post(line, false);
    if (name == L"answer-boxes")
        return AnswerBoxes(line);
    if (name == L"screenshot")
        return Screenshot(line);
    if (name == L"dump")
        return Dump(line);
    if (name == L"save-dialog")
        return SaveDialog(line);
    if (name == L"clipboard")
        return Clipboard(line);
    if (name == L"document-lock")
        return DocumentLock(line);
    return Failure(L"unknown directive");
}

CScriptRunner::Step CScriptRunner::Open(const ScriptLine& line)
{
    if (line.args.size() != 1)
        return Failure(L"expected .open FILE");
    std::wstring error;
    if (!OpenDrawing(line.args[0], error))
        return Failure(error);
    m_window.SetDocumentName(line.args[0]);
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::Save(const ScriptLine& line)
{
    if (line.args.size() != 1)
        return Failure(L"expected .save FILE");
    std::wstring error;
    if (!SaveDrawing(line.args[0], error))
        return Failure(error);
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::Move(const ScriptLine& line)
{
    double point[3];
    if (line.args.size() != 1 || !ParseScriptPoint(line.args[0], point))
        return Failure(L"expected .move x,y");
    if (!InputWanted())
        return Step::Wait;
    // Only moves the cursor and queues nothing, so Tick can go on to the next line at once.
    curDoc()->inputPointManager()->cursorMoved(AcGePoint3d(point[0], point[1], point[2]));
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::Cursor(const ScriptLine& line)
{
    double point[3];
    if (line.args.size() != 1 || !ParseScriptPoint(line.args[0], point))
        return Failure(L"expected .cursor x,y");
    double x = 0.0;
    double y = 0.0;
    DrawingView::instance().transform().toScreen(point[0], point[1], x, y);
    POINT at{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
    ClientToScreen(m_window.Drawing().Hwnd(), &at);
    // The mouse itself moves: the drawing window sees the move as it sees
    // the user's.
    if (!SetCursorPos(at.x, at.y))
        return Failure(L"the cursor cannot be moved");
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::Pause(const ScriptLine& line)
{
    double seconds = 0.0;
    if (line.args.size() != 1 || !ParseSeconds(line, 0, seconds))
        return Failure(L"expected .pause SECONDS");
    if (!m_waiting) {
        m_waiting = true;
        m_waitStarted = GetTickCount();
    }
    return GetTickCount() - m_waitStarted >= static_cast<DWORD>(seconds * 1000.0) ? Step::Next : Step::Wait;
}

CScriptRunner::Step CScriptRunner::Pick(const ScriptLine& line)
{
    double point[3];
    const bool control = line.args.size() == 2 && line.args[1] == L"ctrl";
    if (line.args.empty() || line.args.size() > 2 || (line.args.size() == 2 && !control) ||
        !ParseScriptPoint(line.args[0], point))
        return Failure(L"expected .pick x,y [ctrl]");
    if (!InputWanted())
        return Step::Wait;
    // The cursor goes to the point first, so the input point manager has seen it before the prompt
    // takes the pick.
    curDoc()->inputPointManager()->cursorMoved(AcGePoint3d(point[0], point[1], point[2]));
    InputQueue::instance().pushPick(point[0], point[1], point[2], control);
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::Zoom(const ScriptLine& line)
{
    if (line.args.size() == 1 && line.args[0] == L"extents") {
        ZoomExtents(curDoc()->database());
        DrawingView::instance().repaint();
        return Step::Next;
    }
    double first[3];
    double second[3];
    if (line.args.size() != 2 || !ParseScriptPoint(line.args[0], first) || !ParseScriptPoint(line.args[1], second))
        return Failure(L"expected .zoom extents or .zoom x1,y1 x2,y2");
    // The corners may come in any order: 10,5 and 2,8 fit x from 2 to 10 and y from 5 to 8. Their
    // third coordinate is not used.
    DrawingView::instance().fit(std::min(first[0], second[0]), std::min(first[1], second[1]),
                                std::max(first[0], second[0]), std::max(first[1], second[1]));
    DrawingView::instance().repaint();
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::WaitWindow(const ScriptLine& line, bool gone)
{
    double seconds = 0.0;
    if (line.args.empty() || line.args.size() > 2 || !ParseSeconds(line, 1, seconds))
        return Failure(gone ? L"expected .wait-gone TITLE [SECONDS]" : L"expected .wait-window TITLE [SECONDS]");
    const bool present = FindWindowByTitle(line.args[0], m_window.Hwnd()) != nullptr;
    // Serves both directives: .wait-window is done when the window is present, .wait-gone when it
    // is not.
    if (present != gone)
        return Step::Next;
    if (!m_waiting) {
        m_waiting = true;
        m_waitStarted = GetTickCount();
    }
    // The unsigned difference stays right when the tick count wraps to zero. A limit of 2.5
    // becomes 2500 milliseconds. The window is looked for before the clock is read, so one that
    // has come by this tick counts even past the limit.
    if (GetTickCount() - m_waitStarted > static_cast<DWORD>(seconds * 1000.0))
        return Failure(gone ? L"the window did not go in time" : L"no such window in time");
    return Step::Wait;
}

CScriptRunner::Step CScriptRunner::Post(const ScriptLine& line, bool button)
{
    int id = 0;
    if (line.args.size() != 2 || !ParseId(line.args[1], id))
        return Failure(button ? L"expected .press TITLE BUTTON-ID" : L"expected .command TITLE ID");
    HWND window = FindWindowByTitle(line.args[0], m_window.Hwnd());
    if (window == nullptr)
        return Failure(L"no such window");
    // Posted, not sent: the button may open a modal loop of its own, in
    // which the script must go on.
    if (!button) {
        // A zero high word and no control handle are the form of a menu choice; the id is not
        // checked against the window.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        return Step::Next;
    }
    // GetDlgItem looks at direct children only, so a button nested deeper is not found.
    HWND control = GetDlgItem(window, id);
    if (control == nullptr)
        return Failure(L"the window has no such button");
    // This is the message a button sends its parent when clicked; the button itself is not
    // touched.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::AnswerBoxes(const ScriptLine& line)
{
    if (line.args.size() != 1 || (line.args[0] != L"on" && line.args[0] != L"off"))
        return Failure(L"expected .answer-boxes on|off");
    m_boxes.SetEnabled(line.args[0] == L"on");
    // Without this scan the new setting would have to wait for the one at the next tick.
    m_boxes.Scan();
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::Screenshot(const ScriptLine& line)
{
    const bool screen = line.args.size() == 3 && line.args[2] == L"screen";
    if (line.args.size() != 2 && !screen)
        return Failure(L"expected .screenshot TITLE FILE.png [screen]");
    const std::wstring& title = line.args[0];
    tk::CBitmap bitmap;
    if (screen) {
        HWND window = FindWindowByTitle(title, m_window.Hwnd());
        if (window == nullptr)
            return Failure(L"no such window");
        bitmap.Reset(CaptureScreenOver(window));
    } else if (title == CHostMainWindow::kDrawingTitle) {
        bitmap.Reset(m_window.Drawing().RenderBitmap());
    } else {
        HWND window = FindWindowByTitle(title, m_window.Hwnd());
        if (window == nullptr)
            return Failure(L"no such window");
        bitmap.Reset(CaptureWindow(window));
    }
    if (!SaveBitmapPng(bitmap.Get(), line.args[1]))
        return Failure(L"cannot write the picture");
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::Dump(const ScriptLine& line)
{
    if (line.args.size() != 1)
        return Failure(L"expected .dump FILE.json");
    if (!WriteFile(line.args[0], DumpState(m_boxes, m_fileDialogs, curDoc()->database())))
        return Failure(L"cannot write the dump");
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::SaveDialog(const ScriptLine& line)
{
    if (line.args.size() != 1)
        return Failure(L"expected .save-dialog FILE|cancel");
    if (line.args[0] == L"cancel")
        m_fileDialogs.Cancel();
    else
        m_fileDialogs.Answer(line.args[0]);
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::Clipboard(const ScriptLine& line)
{
    if (line.args.size() != 1)
        return Failure(L"expected .clipboard FILE");
    std::wstring text;
    std::wstring error;
    if (!ReadClipboardText(text, error))
        return Failure(error);
    if (!WriteFile(line.args[0], Utf8FromWide(text)))
        return Failure(L"cannot write the clipboard's text");
    return Step::Next;
}

CScriptRunner::Step CScriptRunner::DocumentLock(const ScriptLine& line)
{
    if (line.args.size() != 1 || (line.args[0] != L"refuse" && line.args[0] != L"allow"))
        return Failure(L"expected .document-lock refuse|allow");
    AcDbDatabase* database = curDoc()->database();
    if (database == nullptr)
        return Failure(L"no drawing is open");
    database->setDocumentLocksRefused(line.args[0] == L"refuse");
    return Step::Next;
}

}
