#pragma once
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    int language = 1033;
    std::vector<std::wstring> plugins;
    std::wstring script;
    std::vector<std::wstring> commands;
    // A DXF drawing opened before the script or the user starts.
    std::wstring drawing;
    // The host without windows, as before the drawing window existed:
    // --command lines alone run this way, and --console reads lines from
    // standard input.
    bool console = false;
};

// The windowed host: main window with the drawing and the command line,
// the command prompt loop, and the script runner when a script is given.
// Returns the exit status: 1 when a script line or a command failed.
int RunWindowedHost(const HostOptions& options, const std::vector<std::wstring>& startLines);

}
