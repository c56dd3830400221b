#pragma once
#include <functional>
#include <string>

// Text for the debugger output.  Size counters and similar traces are
// written only while g_debugTrace is on (nothing turns it on); a few traces
// are always written.
extern bool g_debugTrace;

void WriteDebugText(const std::string& text);

// Where the debugger output goes.  On Windows it is the debugger's channel.
// The native builds have none: there the text goes nowhere, so that tools
// and benchmarks print only their results, unless a developer sets
// ZONIMAX_DEBUG_OUTPUT (to anything but 0) to read it on standard error.
// A test that wants to see it puts a sink here; a null sink restores the
// platform's way.  Returns the sink it replaces.
using DebugSink = std::function<void(const std::string& text)>;
DebugSink SetDebugSink(DebugSink sink);
