#pragma once
#include "host/HostApi.h"

// Writes formatted text to the host's command line.  The format follows the
// host's convention: %s takes a wide string (as %ls does).
HOST_API int acutPrintf(const wchar_t* format, ...);
