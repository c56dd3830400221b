#pragma once
// The entry of a worker step that runs the engine.  An abort (krv_exception
// 755) ends the step quietly; any other exception that escapes the engine
// (a bad cast, a Boost.Geometry error, an allocation failure) ends it as
// failed with a warning instead of leaving the thread and terminating the
// host.  Either way the result stays below success, and the repeated item
// warnings of the run are summarised once.
#include <functional>

int RunEngineStep(const std::function<int()>& step);
