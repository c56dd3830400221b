#pragma once
// Held while a host curve is split at parameters, and while the node graph
// evaluates an element's end point through its host curve: the host's curve
// objects are not safe to query and split at the same time.
#include <boost/thread/mutex.hpp>

extern boost::mutex g_hostCurveMutex;
