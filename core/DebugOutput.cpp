#include "core/DebugOutput.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdio>
#endif

bool g_debugTrace = false;

void WriteDebugText(const std::string& text)
{
#if defined(_WIN32)
    OutputDebugStringA(text.c_str());
#else
    // No debugger channel here: the native builds are for tests, and the
    // trace goes where a test run shows it.
    std::fputs(text.c_str(), stderr);
#endif
}
