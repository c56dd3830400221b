#pragma once
#include <string>

// Text for the debugger output.  Size counters and similar traces are
// written only while g_debugTrace is on (nothing turns it on); a few traces
// are always written.
extern bool g_debugTrace;

void WriteDebugText(const std::string& text);
