#pragma once
#include <windows.h>

#include "host/HostApi.h"

// The host's main window and the window of its current document.  Null while
// the host shows no window (a script run without the drawing window).
HOST_API HWND adsw_acadMainWnd();
HOST_API HWND adsw_acadDocWnd();

namespace host {
// Host side: the host program registers its windows when it makes them.
HOST_API void SetHostWindows(HWND mainWindow, HWND documentWindow);
}
