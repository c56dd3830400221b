// The stand-in host program: loads plug-ins the way the host does and runs
// commands from the arguments, from a script file or typed at the console.
// Everything the command line shows is also written to standard output as
// UTF-8.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/app/AcDbHostApplicationServices.h"
#include "host/app/HostVersion.h"
#include "host/editor/CommandLine.h"
#include "host/program/HostScript.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"

namespace {

struct Options {
    int language = 1033;
    std::vector<std::wstring> plugins;
    std::wstring script;
    std::vector<std::wstring> commands;
};

const wchar_t kUsage[] =
    L"usage: zhost [--lang ID] [--load PLUGIN]... [--script FILE] [--command NAME]...\n"
    L"  --lang ID        user-interface language id (1033 English, 1049 Russian)\n"
    L"  --load PLUGIN    load a plug-in at start (APPLOAD)\n"
    L"  --script FILE    run the lines of FILE (commands, APPLOAD, APPUNLOAD, QUIT)\n"
    L"  --command NAME   run a command after the script\n"
    L"Without a script or a command the host reads lines from the console.\n";

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

void Echo(const std::wstring& text)
{
    const std::string bytes = Utf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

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
        } else {
            return false;
        }
    }
    return true;
}

bool ReadScript(const std::wstring& path, std::vector<std::wstring>& lines)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(Wide(line));
    }
    return true;
}

}

int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Echo(kUsage);
        return 2;
    }
    acdbHostApplicationServices()->setProductLocaleId(options.language);
    host::CommandLine::instance().setListener(Echo);

    const host::ApiVersion api = host::GetApiVersion();
    Echo(L"Stand-in host V" + std::to_wstring(host::GetHostVersion()) + L" (API " +
         std::to_wstring(api.major) + L"." + std::to_wstring(api.minor) + L"." +
         std::to_wstring(api.patch) + L"." + std::to_wstring(api.build) + L")");

    int status = 0;
    std::vector<std::wstring> lines;
    for (const std::wstring& plugin : options.plugins)
        lines.push_back(L"APPLOAD " + plugin);
    if (!options.script.empty() && !ReadScript(options.script, lines)) {
        Echo(L"\nCannot read the script " + options.script + L".\n");
        return 2;
    }
    for (const std::wstring& command : options.commands)
        lines.push_back(command);

    const bool console = options.script.empty() && options.commands.empty();
    bool quit = false;
    for (const std::wstring& line : lines) {
        HostLineResult result = RunHostLine(line);
        if (result.failed)
            status = 1;
        if ((quit = result.quit))
            break;
    }
    while (console && !quit) {
        Echo(L"\nCommand: ");
        std::string line;
        if (!std::getline(std::cin, line))
            break;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        quit = RunHostLine(Wide(line)).quit;
    }

    AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"))->unloadAll();
    Echo(L"\n");
    return status;
}
