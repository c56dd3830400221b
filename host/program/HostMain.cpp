// The stand-in host program: loads plug-ins the way the host does and runs
// commands in its window (a drawing view over a command line), driven by
// the user or by a script, or without a window from the arguments or the
// console.  Everything the command line shows is also written to standard
// output as UTF-8.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/app/AcDbHostApplicationServices.h"
#include "host/app/HostVersion.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/DatabaseDump.h"
#include "host/database/DxfReader.h"
#include "host/editor/CommandLine.h"
#include "host/program/HostApplication.h"
#include "host/program/HostScript.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"

namespace {

using Options = host::HostOptions;

const wchar_t kUsage[] =
    L"usage: zhost [--lang ID] [--load PLUGIN]... [--script FILE] [--command NAME]... [--console] [--dump FILE] [DRAWING]\n"
    L"  --lang ID        user-interface language id (1033 English, 1049 Russian)\n"
    L"  --load PLUGIN    load a plug-in at start (APPLOAD)\n"
    L"  --script FILE    run the script in the host window, then quit (see the README)\n"
    L"  --command NAME   run a command after the script\n"
    L"  --console        no window: read lines from the console\n"
    L"  --dump FILE      no window: write what DRAWING holds to FILE as JSON and quit\n"
    L"  DRAWING          a DXF drawing to open in the window\n"
    L"Without a script the host opens its window for the user; --command lines\n"
    L"alone run without a window and the host quits after them.\n";

// Measures first, then converts into a string of exactly that size. Empty text is answered at
// once, since the API fails on a length of zero.
std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The reverse of Utf8, with the same two calls; used for script lines and console input.
std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// Called directly, and also installed as the command line's listener. The flush makes the text
// visible at once to a program reading the output through a pipe, and keeps it if the process ends
// abruptly.
void Echo(const std::wstring& text)
{
    const std::string bytes = Utf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// An option that takes a value consumes the next argument by advancing i: in "--load a b", a is
// the plug-in and b becomes the drawing. An option that stands last without its value matches no
// branch, since it starts with a dash, and fails like an unknown one. A second drawing or an empty
// argument fails too. Repeated --load and --command add up, while a repeated --lang or --script
// replaces the earlier value.
bool ParseOptions(int argc, wchar_t** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == L"--lang" && hasValue) {
            options.language = _wtoi(argv[++i]);
        } else if (arg == L"--load" && hasValue) {
            options.plugins.push_back(argv[++i]);
        } else if (arg == L"--script" && hasValue) {
            options.script = argv[++i];
        } else if (arg == L"--command" && hasValue) {
            options.commands.push_back(argv[++i]);
        } else if (arg == L"--console") {
            options.console = true;
        } else if (!arg.empty() && arg[0] != L'-' && options.drawing.empty()) {
            options.drawing = arg;
        } else {
            return false;
        }
    }
    return true;
}

// Takes "--dump FILE" out of the arguments, so that the other options parse
// as they always do.
std::vector<wchar_t*> TakeDumpOption(int argc, wchar_t** argv, std::wstring& dumpPath)
{
    // The program name stays in front because ParseOptions starts at index 1. The entries point
    // into argv and are not copies.
    std::vector<wchar_t*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // A --dump without a file after it stays in the list, where ParseOptions refuses it. If it
        // is given twice, the last file counts.
        if (std::wstring(argv[i]) == L"--dump" && i + 1 < argc)
            dumpPath = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    return rest;
}

// Reads the drawing and writes its dump; no window opens and no plug-in is
// loaded, so a test can look at a drawing alone.
int DumpDrawing(const std::wstring& drawing, const std::wstring& target)
{
    AcDbDatabase database(true);
    DxfReader reader;
    if (reader.readFile(drawing, database) != Acad::eOk) {
        Echo(L"\nCannot read the drawing " + drawing + L": " + reader.error() + L"\n");
        return 1;
    }
    // Warnings and skipped entities are reported but do not make the dump fail.
    for (const std::wstring& warning : reader.warnings())
        Echo(L"\n" + warning);
    for (const auto& skipped : reader.entitiesSkipped())
        Echo(L"\nSkipped " + std::to_wstring(skipped.second) + L" " + skipped.first + L".");
    std::ofstream out(std::filesystem::path(target), std::ios::binary);
    out << DatabaseDump::toJson(database);
    // Closing before the check writes out what is still buffered, so a full disk is noticed as
    // well as a file that could not be opened.
    out.close();
    if (!out) {
        Echo(L"\nCannot write " + target + L".\n");
        return 1;
    }
    Echo(L"\nWrote " + target + L".\n");
    return 0;
}

// Appends to lines and leaves what is already there, so the plug-in loads stay ahead of the
// script.
bool ReadScript(const std::wstring& path, std::vector<std::wstring>& lines)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        // The file is opened in binary mode, so a line ending in CR LF still carries its CR here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(Wide(line));
    }
    return true;
}

}

namespace {

int RunHost(int argc, wchar_t** argv)
{
    Options options;
    std::wstring dumpPath;
    std::vector<wchar_t*> rest = TakeDumpOption(argc, argv, dumpPath);
    // A dump needs a drawing to read, so --dump alone gets the usage text and status 2, like a bad
    // argument.
    if (!ParseOptions(static_cast<int>(rest.size()), rest.data(), options) ||
        (!dumpPath.empty() && options.drawing.empty())) {
        Echo(kUsage);
        return 2;
    }
    acdbHostApplicationServices()->setProductLocaleId(options.language);
    // Set before any command runs, so that its output reaches standard output. RunWindowedHost
    // later wraps this listener instead of dropping it.
    host::CommandLine::instance().setListener(Echo);

    const host::ApiVersion api = host::GetApiVersion();
    Echo(L"Stand-in host V" + std::to_wstring(host::GetHostVersion()) + L" (API " +
         std::to_wstring(api.major) + L"." + std::to_wstring(api.minor) + L"." +
         std::to_wstring(api.patch) + L"." + std::to_wstring(api.build) + L")");

    // The dump leaves before the plug-in lines are built, so --load has no effect together with
    // it.
    if (!dumpPath.empty())
        return DumpDrawing(options.drawing, dumpPath);

    // Plug-ins are loaded through ordinary APPLOAD lines, so a load that fails counts as a failed
    // line.
    std::vector<std::wstring> loads;
    for (const std::wstring& plugin : options.plugins)
        loads.push_back(L"APPLOAD " + plugin);

    int status = 0;
    // The window is left out for --console, or when there are commands but neither a script nor a
    // drawing. So "--command X" runs without a window, "--command X a.dxf" opens one, and so does
    // a start with no arguments or with --load alone.
    const bool windowless =
        options.console || (options.script.empty() && options.drawing.empty() && !options.commands.empty());
    if (!windowless) {
        status = host::RunWindowedHost(options, loads);
    } else {
        std::vector<std::wstring> lines = loads;
        if (!options.script.empty() && !ReadScript(options.script, lines)) {
            Echo(L"\nCannot read the script " + options.script + L".\n");
            return 2;
        }
        for (const std::wstring& command : options.commands)
            lines.push_back(command);
        bool quit = false;
        for (const std::wstring& line : lines) {
            HostLineResult result = RunHostLine(line);
            // A failed line sets the status, but the lines after it still run.
            if (result.failed)
                status = 1;
            if ((quit = result.quit))
                break;
        }
        // The console is read after the prepared lines, and not at all if one of them asked to
        // quit.
        while (options.console && !quit) {
            Echo(L"\nCommand: ");
            std::string line;
            // The end of the input ends the loop just as QUIT does.
            if (!std::getline(std::cin, line))
                break;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            quit = RunHostLine(Wide(line)).quit;
        }
    }

    // Unloads the plug-ins of a run without a window. RunWindowedHost makes the same call itself,
    // while its window still exists.
    AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"))->unloadAll();
    Echo(L"\n");
    return status;
}

}

int wmain(int argc, wchar_t** argv)
{
    // Whatever a plug-in or a window lets through ends here as a failure,
    // never as an exception leaving the program.
    try {
        return RunHost(argc, argv);
    } catch (...) {
        // Status 3 keeps this case apart from a failed line, which gives 1, and from bad
        // arguments, which give 2.
        Echo(L"\nThe host stopped on an unexpected exception.\n");
        return 3;
    }
}
