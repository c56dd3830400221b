#pragma once
#include <windows.h>

#include "host/HostApi.h"

// Message filters: a plug-in's modeless window gets each message the host's
// loop takes, before the host translates and dispatches it, so that its
// accelerators and its dialog keys (Tab, arrows, Enter) work while it has
// the focus; the host's loop knows nothing of the plug-in's windows.  A
// filter answers true when it has handled the message, which the host then
// does not dispatch.  Modal loops (a message box, a modal dialog) run their
// own and call no filter.
//
// User-interface thread only.
typedef bool (*AcedFilterWinMsgFn)(MSG* message);

// False for a null function or one already registered.
HOST_API bool acedRegisterFilterWinMsg(const AcedFilterWinMsgFn filter);
// False when the function was not registered.
HOST_API bool acedRemoveFilterWinMsg(const AcedFilterWinMsgFn filter);

namespace host {

// The host's loop asks the filters in the order they were registered; the
// first that handles the message ends the round.  A filter may register or
// remove filters (a window that closes on a key removes its own) while it
// runs.
HOST_API bool FilterWinMsg(MSG* message);

}
