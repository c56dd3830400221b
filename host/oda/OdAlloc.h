#pragma once
#include <cstddef>
#include "host/HostApi.h"

// The runtime's allocator.  Objects handed to the host are allocated here so
// that whichever module frees them uses the same heap.
HOST_API void* odrxAlloc(std::size_t size);
HOST_API void odrxFree(void* block);

namespace host {
// Makes the next `count` odrxAlloc calls fail, so out-of-memory paths can be
// tested.  Host-side only; no plug-in calls it.
HOST_API void FailNextAllocations(int count);
}
