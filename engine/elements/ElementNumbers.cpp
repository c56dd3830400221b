/*
 * Increments the shared counter under its mutex and returns the new value, so concurrent callers
 * get different numbers.
 */
#include "engine/elements/ElementNumbers.h"

#include <boost/thread/lock_guard.hpp>

std::int32_t g_elementIdCounter = 0;
boost::mutex g_elementIdMutex;

std::int32_t TakeElementNumber()
{
    boost::lock_guard<boost::mutex> lock(g_elementIdMutex);
    return ++g_elementIdCounter;
}
