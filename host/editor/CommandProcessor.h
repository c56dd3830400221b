#pragma once
#include <string>

#include "host/HostApi.h"

namespace host {

// Runs a command by the name the user typed (local or global), echoing it on
// the command line as the host does.  Returns false for an unknown name.
// Whatever a command function does, the host survives it.
HOST_API bool RunCommand(const std::wstring& name);

// The flags of the innermost command running now (ACRX_CMD), or -1 when no
// command runs.
HOST_API int RunningCommandFlags();

}
