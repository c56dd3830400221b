#include "host/program/HostScript.h"

#include <cwctype>

#include "host/editor/CommandLine.h"
#include "host/editor/CommandProcessor.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"

namespace {

std::wstring Trimmed(const std::wstring& text)
{
    std::size_t first = 0;
    while (first < text.size() && std::iswspace(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

AcRxDynamicLinker* Linker()
{
    return AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
}

}

HostLineResult RunHostLine(const std::wstring& rawLine)
{
    HostLineResult result;
    const std::wstring line = Trimmed(rawLine);
    if (line.empty() || line[0] == L';')
        return result;

    const std::size_t space = line.find_first_of(L" \t");
    const std::wstring word = Upper(line.substr(0, space));
    const std::wstring argument = space == std::wstring::npos ? L"" : Trimmed(line.substr(space));

    if (word == L"QUIT" || word == L"EXIT") {
        result.quit = true;
    } else if (word == L"APPLOAD") {
        host::CommandLine::instance().write(L"\nCommand: APPLOAD " + argument);
        result.failed = !Linker()->loadModule(argument.c_str(), true);
    } else if (word == L"APPUNLOAD") {
        host::CommandLine::instance().write(L"\nCommand: APPUNLOAD " + argument);
        result.failed = !Linker()->unloadModule(argument.c_str(), true);
    } else {
        result.failed = !host::RunCommand(line);
    }
    return result;
}
