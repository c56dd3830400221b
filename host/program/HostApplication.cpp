/*
 * Runs the host with its window from start to exit code. RunWindowedHost gathers start lines,
 * script and commands into one list, starts GDI+, OLE and the toolkit module, and connects the
 * selection, snap and variable services before it creates the window in an inner block. A
 * CScriptRunner takes the list, while RunCommandPrompt handles lines until the program quits.
 * Teardown depends on order: plug-ins are unloaded first, and the command line listener is put
 * back before the block ends and destroys the window.
 */
#include "host/program/HostApplication.h"

#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <gdiplus.h>
#include <ole2.h>

#include "host/app/AcApDocManager.h"
#include "host/app/HostWindows.h"
#include "host/database/AcDbDatabase.h"
#include "host/display/DrawingView.h"
#include "host/editor/CommandLine.h"
#include "host/editor/PointSnap.h"
#include "host/editor/PromptSession.h"
#include "host/editor/SelectionSets.h"
#include "host/editor/SystemVariables.h"
#include "host/program/CHostMainWindow.h"
#include "host/program/CScriptRunner.h"
#include "host/program/DrawingDocument.h"
#include "host/program/DrawingSelectionSource.h"
#include "host/program/DrawingVariables.h"
#include "host/program/HostScript.h"
#include "host/program/MessageLoop.h"
#include "host/program/ScriptLine.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"
#include "toolkit/CModule.h"

namespace host {

namespace {

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

// GDI+ for the painter and the screenshots, for the life of the host.
class GdiPlusSession
{
public:
    GdiPlusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        m_ok = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiPlusSession()
    {
        // A startup that failed left no valid token to shut down.
        if (m_ok)
            Gdiplus::GdiplusShutdown(m_token);
    }
    // A copy would shut GDI+ down a second time with the same token.
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;

private:
    ULONG_PTR m_token = 0;
    bool m_ok = false;
};

// OLE on the window thread, as a host has it for its plug-ins: their
// windows take part in drag and drop.
class OleSession
{
public:
    // S_FALSE, meaning OLE was already initialised on this thread, counts as success and also has
    // to be balanced by OleUninitialize.
    OleSession() : m_ok(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession()
    {
        if (m_ok)
            OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

private:
    bool m_ok;
};

std::wstring Wide(const std::string& text)
{
    // MultiByteToWideChar reports a length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call only measures; the second fills a string of exactly that size. The length is
    // given explicitly, so no terminator is counted.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

bool ReadScript(const std::wstring& path, std::wstring& text)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return false;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string content = bytes.str();
    // A UTF-8 byte order mark would otherwise become the first character of the first line.
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        content.erase(0, 3);
    text = Wide(content);
    return true;
}

// The command prompt: every line goes to the host's own commands or the
// command stack, until the program quits.
int RunCommandPrompt()
{
    // Once a line has failed this stays 1, whatever later lines do.
    int status = 0;
    while (!MessageLoop::Quitting()) {
        PromptSession session(PromptSession::Kind::Command, L"Command: ");
        InputEvent event;
        if (!session.next(event))
            break;
        if (event.kind == InputEvent::Kind::Cancel) {
            CommandLine::instance().write(L"\n*Cancel*");
            continue;
        }
        if (event.kind != InputEvent::Kind::Line)
            continue;
        const HostLineResult result = RunHostLine(event.text);
        if (result.failed)
            status = 1;
        if (result.quit)
            MessageLoop::Quit(status);
    }
    return status;
}

}

int RunWindowedHost(const HostOptions& options, const std::vector<std::wstring>& startLines)
{
    std::vector<ScriptLine> lines;
    // Start lines and commands are numbered downwards from -1 in one sequence: two start lines and
    // one command get -1, -2 and -3.
    int number = 0;
    for (const std::wstring& line : startLines)
        lines.push_back(ParseScriptLine(line, --number));
    // Read before any session or window exists, so an unreadable script can return at once with
    // nothing to undo.
    if (!options.script.empty()) {
        std::wstring text;
        if (!ReadScript(options.script, text)) {
            CommandLine::instance().write(L"\nCannot read the script " + options.script + L".\n");
            return 2;
        }
        for (ScriptLine& line : ParseScript(text))
            lines.push_back(std::move(line));
    }
    for (const std::wstring& command : options.commands)
        lines.push_back(ParseScriptLine(command, --number));

    // Locals are destroyed in reverse order, so OLE ends before GDI+, and both outlive the window
    // in the inner block.
    GdiPlusSession gdiPlus;
    OleSession ole;
    tk::CModule::Instance().Init(GetModuleHandleW(nullptr));
    MessageLoop::Install();
    SelectionSets::instance().setSource(std::make_shared<DrawingSelectionSource>());
    PointSnap::setOsnapFinder(&DrawingSelectionSource::FindOsnapPoint);
    const int drawingVariables = WatchDrawingVariables();

    int status = 0;
    {
        CHostMainWindow window;
        if (!window.CreateFrame(kWindowWidth, kWindowHeight, true)) {
            CommandLine::instance().write(L"\nThe host window could not be created.\n");
            return 2;
        }
        SetHostWindows(window.Hwnd(), window.Drawing().Hwnd());
        window.SetDocumentName(curDoc()->fileName());
        // The listener already in place is kept and called first. It has to be put back before the
        // window goes, because the lambda holds a reference to window.
        CommandLine::Listener echo = CommandLine::instance().listener();
        CommandLine::instance().setListener([&window, echo](const std::wstring& text) {
            if (echo)
                echo(text);
            window.CommandLine().Append(text);
        });
        // Brings in the text written before the window was listening.
        window.CommandLine().Append(CommandLine::instance().text());
        if (!options.drawing.empty()) {
            std::wstring error;
            if (!OpenDrawing(options.drawing, error)) {
                CommandLine::instance().write(L"\nCannot open " + options.drawing + L": " + error + L"\n");
                status = 2;
            } else {
                window.SetDocumentName(options.drawing);
            }
        }

        // Declared after window, so it is destroyed before the window it was given.
        std::unique_ptr<CScriptRunner> runner;
        if (!lines.empty()) {
            // Lines of the user's own (a script, commands) end the program
            // once they have run; the plug-ins loaded at start leave the
            // window to the user until it is closed or QUIT is typed.
            const bool quitAtEnd = !options.script.empty() || !options.commands.empty();
            runner = std::make_unique<CScriptRunner>(window, std::move(lines), quitAtEnd);
            runner->Start();
        }
        if (status == 0) {
            status = RunCommandPrompt();
            if (runner != nullptr)
                runner->Ended();
        }
        // The later check wins: a failed runner sets 1, and a non-zero exit code of the message
        // loop replaces that.
        if (runner != nullptr && runner->Failed())
            status = 1;
        if (MessageLoop::ExitCode() != 0)
            status = MessageLoop::ExitCode();
        // The plug-ins go while the windows they may own still exist.
        AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"))->unloadAll();

        CommandLine::instance().setListener(echo);
        SetHostWindows(nullptr, nullptr);
        DrawingView::instance().setPainters(nullptr, nullptr);
    }
    SystemVariables::instance().removeListener(drawingVariables);
    PointSnap::setOsnapFinder(nullptr);
    SelectionSets::instance().setSource(nullptr);
    tk::CModule::Instance().Term();
    return status;
}

}
