#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "host/program/BoxAnswerer.h"
#include "host/program/SaveDialogAnswerer.h"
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
// At the first failure the program quits and the line that failed is
// printed.  At the end of the lines the program quits when they are a
// script (quitAtEnd); the lines a user's session starts with (the plug-ins
// to load) leave the window open.  A script that has not run all its lines
// when the program ends (its window closed, the host quit by a line) has
// failed, and Ended() names the line it stopped at.
class CScriptRunner
{
public:
    CScriptRunner(CHostMainWindow& window, std::vector<ScriptLine> lines, bool quitAtEnd);
    ~CScriptRunner();
    CScriptRunner(const CScriptRunner&) = delete;
    CScriptRunner& operator=(const CScriptRunner&) = delete;

    void Start();
    // Called once the program's loop has ended: a script with lines left
    // fails, naming the first of them.
    void Ended();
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
    Step Cursor(const ScriptLine& line);
    Step Pause(const ScriptLine& line);
    Step Pick(const ScriptLine& line);
    Step Zoom(const ScriptLine& line);
    Step WaitWindow(const ScriptLine& line, bool gone);
    Step Post(const ScriptLine& line, bool button);
    Step AnswerBoxes(const ScriptLine& line);
    Step Screenshot(const ScriptLine& line);
    Step Dump(const ScriptLine& line);
    Step SaveDialog(const ScriptLine& line);
    Step Clipboard(const ScriptLine& line);
    Step DocumentLock(const ScriptLine& line);

    Step Failure(const std::wstring& reason);
    void Report(const ScriptLine& line, const std::wstring& what);
    bool InputWanted() const;
    void Finish(int exitCode);

    CHostMainWindow& m_window;
    std::vector<ScriptLine> m_lines;
    const bool m_quitAtEnd;
    std::size_t m_next = 0;
    bool m_running = false;
    bool m_failed = false;
    bool m_finished = false;
    std::wstring m_failure;
    DWORD m_waitStarted = 0;
    bool m_waiting = false;
    UINT_PTR m_timer = 0;
    BoxAnswerer m_boxes;
    SaveDialogAnswerer m_fileDialogs;
};

}
