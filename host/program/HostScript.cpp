#include "host/program/HostScript.h"

#include <cstdio>
#include <cwctype>

#include "host/app/AcApDocManager.h"
#include "host/app/HostWindows.h"
#include "host/editor/CommandLine.h"
#include "host/editor/CommandProcessor.h"
#include "host/editor/acedGetPoint.h"
#include "host/editor/acedSSGet.h"
#include "host/program/DrawingDocument.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"
#include "toolkit/CSaveFileDialog.h"

namespace {

std::wstring Trimmed(const std::wstring& text)
{
    std::size_t first = 0;
    while (first < text.size() && std::iswspace(text[first]))
        ++first;
    std::size_t last = text.size();
    // Stopping at first keeps blank text from running past the front; it gives an empty string.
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

// SELECT: a selection prompt whose set becomes the pick-first selection.
void SelectCommand()
{
    ads_name set;
    // Without a selection there is no set to count or free. RunHostLine does not count this as a
    // failure.
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, set) != RTNORM)
        return;
    Adesk_Int32 length = 0;
    // The length is read while the set still exists, because it is printed after the set is freed.
    acedSSLength(set, &length);
    acedSSSetFirst(set, nullptr);
    acedSSFree(set);
    host::CommandLine::instance().write(L"\n" + std::to_wstring(length) + L" selected.");
}

// ID: a point prompt that prints the point given.
void IdCommand()
{
    ads_point point;
    if (acedGetPoint(nullptr, L"\nSpecify point: ", point) != RTNORM)
        return;
    wchar_t text[128];
    std::swprintf(text, 128, L"\nX = %.4f     Y = %.4f     Z = %.4f", point[0], point[1], point[2]);
    host::CommandLine::instance().write(text);
}

// SAVEAS: the save dialog proposes the drawing's own name; the drawing is
// written where the user says.
bool SaveAsCommand()
{
    tk::CSaveFileDialog dialog({{L"DXF drawing (*.dxf)", L"*.dxf"}}, L"dxf", L"Save Drawing As");
    std::wstring path = curDoc()->fileName();
    if (!dialog.Show(adsw_acadMainWnd(), path)) {
        host::CommandLine::instance().write(L"\n*Cancel*");
        return true;
    }
    std::wstring error;
    if (!host::SaveDrawing(path, error)) {
        host::CommandLine::instance().write(L"\nCannot save " + path + L": " + error);
        return false;
    }
    curDoc()->setFileName(path);
    return true;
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
    } else if (word == L"SELECT" || word == L"ID") {
        host::CommandLine::instance().write(L"\nCommand: " + word);
        (word == L"SELECT" ? SelectCommand : IdCommand)();
    } else if (word == L"SAVEAS") {
        host::CommandLine::instance().write(L"\nCommand: SAVEAS");
        result.failed = !SaveAsCommand();
    } else {
        result.failed = !host::RunCommand(line);
    }
    return result;
}
