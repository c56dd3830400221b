#pragma once
// The origin of the last point grid built on each thread.  A grid moves its
// caller's points into its own coordinates; the caller moves them back with
// this origin.  Written without a lock: one calculation runs at a time and
// each thread reads back only its own entry.
#include <cstdint>
#include <map>

#include "host/geometry/AcGePoint2d.h"

extern std::map<std::uint32_t, AcGePoint2d> g_gridOrigins;

// A 32-bit id of the calling thread, the key of g_gridOrigins.
std::uint32_t CurrentThreadKey();

// The calling thread's grid origin, (0, 0) when it has built no grid.
AcGePoint2d CurrentGridOrigin();
