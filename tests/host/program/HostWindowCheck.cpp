// Starts the host program as a user does and acts on its main window from
// outside, as the user would:
//
//   HostWindowCheck [--wait-for TEXT] (--close | --type LINE [--in-view])
//                   --status N
//                   [--expect TEXT]... -- HOST ARGUMENTS...
//
// It waits until the host's main window is up and its output holds TEXT
// (the start lines have run by then), then a moment more; the host must
// still run and its window must answer a message.  Then the window is
// closed (as its close box does) or LINE is typed at the command line with
// Enter; with --in-view it is typed over the drawing view instead, as a
// user does whose last click was in the drawing.  The host must end with status N, and its output (echoed here)
// must hold every --expect TEXT.  The last line says what was seen.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr DWORD kStartLimit = 60000;
// The old fault ended the host right after its start lines: a window that
// is still there this long after them has stayed.
constexpr DWORD kSettleTime = 2000;
constexpr UINT kAnswerLimit = 5000;
constexpr DWORD kEndLimit = 60000;

struct Options {
    std::string waitFor;
    bool close = false;
    std::string typed;
    bool inView = false;
    int status = 0;
    std::vector<std::string> expected;
    std::wstring command;
};

std::wstring Wide(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::wstring Quoted(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return Wide(argument);
    std::wstring out = L"\"";
    for (wchar_t c : Wide(argument)) {
        if (c == L'"')
            out += L'\\';
        out += c;
    }
    return out + L"\"";
}

bool Parse(int argc, char** argv, Options& options)
{
    int i = 1;
    bool acted = false;
    for (; i < argc && std::string(argv[i]) != "--"; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--wait-for" && hasValue) {
            options.waitFor = argv[++i];
        } else if (arg == "--close") {
            options.close = acted = true;
        } else if (arg == "--type" && hasValue) {
            options.typed = argv[++i];
            acted = true;
        } else if (arg == "--in-view") {
            options.inView = true;
        } else if (arg == "--status" && hasValue) {
            options.status = std::atoi(argv[++i]);
        } else if (arg == "--expect" && hasValue) {
            options.expected.push_back(argv[++i]);
        } else {
            return false;
        }
    }
    for (++i; i < argc; ++i)
        options.command += (options.command.empty() ? L"" : L" ") + Quoted(argv[i]);
    return acted && !options.command.empty();
}

// The host's output, read as it comes and echoed.
class OutputReader
{
public:
    explicit OutputReader(HANDLE pipe) : m_pipe(pipe), m_thread([this] { Read(); }) {}
    ~OutputReader()
    {
        Finish();
        CloseHandle(m_pipe);
    }
    OutputReader(const OutputReader&) = delete;
    OutputReader& operator=(const OutputReader&) = delete;

    // All the output, once the host has ended and the pipe is closed.
    void Finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    bool Holds(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text.find(text) != std::string::npos;
    }

private:
    void Read()
    {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(m_pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
            std::fwrite(buffer, 1, read, stdout);
            std::fflush(stdout);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_text.append(buffer, read);
        }
    }

    HANDLE m_pipe;
    std::mutex m_mutex;
    std::string m_text;
    std::thread m_thread;
};

struct WindowSearch {
    DWORD process;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // The command line's input is its one edit of a single line.
    const bool multiLine = (GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE) != 0;
    if ((search.process == 0 || process == search.process) && IsWindowVisible(window) &&
        std::wstring(name) == search.className && !multiLine) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND MainWindowOf(DWORD process)
{
    WindowSearch search{process, L"zhost.MainWindow", nullptr};
    EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ChildOf(HWND mainWindow, const wchar_t* className)
{
    WindowSearch search{0, className, nullptr};
    EnumChildWindows(mainWindow, &MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Running(HANDLE process)
{
    return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

int Fail(const char* what, HANDLE process)
{
    std::printf("\nHostWindowCheck: %s\n", what);
    if (process != nullptr && Running(process))
        TerminateProcess(process, 99);
    return 1;
}

int Check(const Options& options)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return Fail("no pipe for the host's output", nullptr);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION child{};
    std::wstring command = options.command;
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return Fail("the host did not start", nullptr);
    }
    CloseHandle(child.hThread);
    int result = 0;
    {
        OutputReader output(readEnd);
        result = [&]() -> int {
            HWND window = nullptr;
            const DWORD start = GetTickCount();
            while ((window = MainWindowOf(child.dwProcessId)) == nullptr ||
                   (!options.waitFor.empty() && !output.Holds(options.waitFor))) {
                if (!Running(child.hProcess))
                    return Fail("the host ended before its window was up and its start lines had run", nullptr);
                if (GetTickCount() - start > kStartLimit)
                    return Fail("no host window in time", child.hProcess);
                Sleep(100);
            }
            Sleep(kSettleTime);
            if (!Running(child.hProcess) || !IsWindow(window))
                return Fail("the host window did not stay open", nullptr);
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimit, &answer) == 0)
                return Fail("the host window does not answer", child.hProcess);
            if (options.close) {
                PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else {
                HWND input = ChildOf(window, options.inView ? L"zhost.DrawingWindow" : L"Edit");
                if (input == nullptr)
                    return Fail(options.inView ? "the host window has no drawing view"
                                               : "the host window has no command line",
                                child.hProcess);
                for (wchar_t c : Wide(options.typed))
                    PostMessageW(input, WM_CHAR, c, 0);
                // A keyboard sends Enter as the key press and its character.
                PostMessageW(input, WM_KEYDOWN, VK_RETURN, 0);
                PostMessageW(input, WM_CHAR, L'\r', 0);
            }
            if (WaitForSingleObject(child.hProcess, kEndLimit) != WAIT_OBJECT_0)
                return Fail("the host did not end", child.hProcess);
            return 0;
        }();
        if (result == 0) {
            output.Finish();
            DWORD status = 0;
            GetExitCodeProcess(child.hProcess, &status);
            if (static_cast<int>(status) != options.status) {
                std::printf("\nHostWindowCheck: the host ended with status %lu, not %d\n",
                            static_cast<unsigned long>(status), options.status);
                result = 1;
            }
            for (const std::string& text : options.expected) {
                if (!output.Holds(text)) {
                    std::printf("\nHostWindowCheck: the host's output lacks \"%s\"\n", text.c_str());
                    result = 1;
                }
            }
            if (result == 0)
                std::printf("\nHostWindowCheck: the window stayed open and answered; the host ended with status %d\n",
                            options.status);
        }
    }
    CloseHandle(child.hProcess);
    return result;
}

}

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) {
        std::printf("usage: HostWindowCheck [--wait-for TEXT] (--close | --type LINE) --status N"
                    " [--expect TEXT]... -- HOST ARGUMENTS...\n");
        return 2;
    }
    return Check(options);
}
