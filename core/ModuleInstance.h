#pragma once
#include <windows.h>

// The plug-in's own instance handle, kept at process attach: resources, the
// module path and command registration use it.
extern HINSTANCE g_moduleInstance;
