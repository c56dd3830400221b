/*
 * Keeps one grid origin per thread, looked up by the calling thread's key.
 */
#include "engine/elements/GridOrigins.h"

#include <functional>
#include <thread>

std::map<std::uint32_t, AcGePoint2d> g_gridOrigins;

std::uint32_t CurrentThreadKey()
{
    return static_cast<std::uint32_t>(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

AcGePoint2d CurrentGridOrigin()
{
    // Uses find because operator[] would insert an entry for a thread without a grid.
    const auto found = g_gridOrigins.find(CurrentThreadKey());
    return found == g_gridOrigins.end() ? AcGePoint2d(0.0, 0.0) : found->second;
}
