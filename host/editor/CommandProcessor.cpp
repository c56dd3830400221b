#include "host/editor/CommandProcessor.h"

#include <vector>

#include "host/editor/AcEdCommandStack.h"
#include "host/editor/CommandLine.h"

namespace host {

namespace {

std::vector<int>& RunningFlags()
{
    static std::vector<int> s_flags;
    return s_flags;
}

// Keeps the running command's flags on the stack for exactly as long as
// its function runs, whichever way it leaves.
class RunningCommand
{
public:
    explicit RunningCommand(int flags) { RunningFlags().push_back(flags); }
    ~RunningCommand() { RunningFlags().pop_back(); }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;
};

}

int RunningCommandFlags()
{
    return RunningFlags().empty() ? -1 : RunningFlags().back();
}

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
        RunningCommand running(command->commandFlags());
        command->functionAddr()();
    } catch (...) {
        commandLine.write(L"\nThe command " + name + L" failed with an exception.");
    }
    return true;
}

}
