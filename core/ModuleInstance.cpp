#include "core/ModuleInstance.h"

// Apart from the module's entry points, so that the windows and dialogs of
// the core can be linked into test programs without them.
HINSTANCE g_moduleInstance = nullptr;
