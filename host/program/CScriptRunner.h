#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "host/program/BoxAnswerer.h"
#include "host/program/ScriptLine.h"

namespace host {

class CHostMainWindow;

// Runs a host script inside the program's own message loop.  A timer on
// the main window advances it, so it goes on whatever loop is running: a
// prompt's, a modal dialog's or a message box's.  Input (plain lines,
// .pick, .escape, .move) is handed over only while a prompt waits for it
// and the input before it has been taken, so every answer reaches the
// prompt it was written for.  A directive that waits (.wait-window,
// .wait-gone) polls until its time limit and then fails the script.
//
// At the end of the script, or at the first failure, the program quits;
// a failure prints the line that failed.
class CScriptRunner
{
public:
    CScriptRunner(CHostMainWindow& window, std::vector<ScriptLine> lines);
    ~CScriptRunner();
    CScriptRunner(const CScriptRunner&) = delete;
    CScriptRunner& operator=(const CScriptRunner&) = delete;

    void Start();
    bool Failed() const { return m_failed; }
    const BoxAnswerer& Boxes() const { return m_boxes; }

private:
    enum class Step { Next, Wait, Fail };

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();
    Step Run(const ScriptLine& line);
    Step RunDirective(const ScriptLine& line);

    Step Open(const ScriptLine& line);
    Step Save(const ScriptLine& line);
    Step Move(const ScriptLine& line);
    Step Pick(const ScriptLine& line);
    Step Zoom(const ScriptLine& line);
    Step WaitWindow(const ScriptLine& line, bool gone);
    Step Post(const ScriptLine& line, bool button);
    Step AnswerBoxes(const ScriptLine& line);
    Step Screenshot(const ScriptLine& line);
    Step Dump(const ScriptLine& line);

    Step Failure(const std::wstring& reason);
    bool InputWanted() const;
    void Finish(int exitCode);

    CHostMainWindow& m_window;
    std::vector<ScriptLine> m_lines;
    std::size_t m_next = 0;
    bool m_running = false;
    bool m_failed = false;
    bool m_finished = false;
    std::wstring m_failure;
    DWORD m_waitStarted = 0;
    bool m_waiting = false;
    UINT_PTR m_timer = 0;
    BoxAnswerer m_boxes;
};

}
