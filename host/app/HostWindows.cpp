/*
 * Keeps two process-wide window handles: one call stores both, and the getters return null until
 * then.
 */
#include "host/app/HostWindows.h"

namespace {
HWND g_mainWindow = nullptr;
HWND g_documentWindow = nullptr;
}

HWND adsw_acadMainWnd()
{
    return g_mainWindow;
}

HWND adsw_acadDocWnd()
{
    return g_documentWindow;
}

void host::SetHostWindows(HWND mainWindow, HWND documentWindow)
{
    g_mainWindow = mainWindow;
    g_documentWindow = documentWindow;
}
