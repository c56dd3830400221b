#include "host/editor/CommandProcessor.h"

#include "host/editor/AcEdCommandStack.h"
#include "host/editor/CommandLine.h"

namespace host {

bool RunCommand(const std::wstring& name)
{
    CommandLine& commandLine = CommandLine::instance();
    commandLine.write(L"\nCommand: " + name);
    AcEdCommandStack* stack = acedRegCmds();
    AcEdCommand* command = stack != nullptr ? stack->lookupCmd(name.c_str()) : nullptr;
    if (command == nullptr) {
        commandLine.write(L"\nUnknown command \"" + name + L"\".");
        return false;
    }
    // A plug-in must not let an exception out; if one does anyway, the host
    // reports it instead of going down with it (possible only where the
    // unwinder can cross the module boundary at all).
    try {
        command->functionAddr()();
    } catch (...) {
        commandLine.write(L"\nThe command " + name + L" failed with an exception.");
    }
    return true;
}

}
