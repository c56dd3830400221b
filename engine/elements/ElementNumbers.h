#pragma once
// The process-wide element number counter.  Numbers are the identity of an
// element in ordered sets and the tie-break of several steps, so they are
// never reused and never reset: the first element of the process is 1.
#include <cstdint>

#include <boost/thread/mutex.hpp>

extern std::int32_t g_elementIdCounter;
extern boost::mutex g_elementIdMutex;

// The next number, taken under g_elementIdMutex.
std::int32_t TakeElementNumber();
