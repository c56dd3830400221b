/*
 * Sends each text to one place only: the installed sink, or else the platform's own channel.
 */
#include "core/DebugOutput.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdio>
#endif

bool g_debugTrace = false;

namespace {

DebugSink& Sink()
{
    // Built on first use, so a trace written during another file's static initialisation already
    // finds it.
    static DebugSink s_sink;
    return s_sink;
}

#if !defined(_WIN32)
bool DeveloperAsked()
{
    // Evaluated once; later changes to the variable go unnoticed.
    static const bool s_asked = [] {
        const char* value = std::getenv("ZONIMAX_DEBUG_OUTPUT");
        return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }();
    return s_asked;
}
#endif

}

void WriteDebugText(const std::string& text)
{
    if (const DebugSink& sink = Sink()) {
        sink(text);
        return;
    }
#if defined(_WIN32)
    OutputDebugStringA(text.c_str());
#else
    if (DeveloperAsked())
        std::fputs(text.c_str(), stderr);
#endif
}

DebugSink SetDebugSink(DebugSink sink)
{
    DebugSink previous = std::move(Sink());
    // The move leaves the stored function unspecified, so this assignment must follow even for a
    // null sink.
    Sink() = std::move(sink);
    return previous;
}
