/*
 * Wraps malloc and free, with an atomic counter that makes a requested number of allocations
 * return null first.
 */
#include "host/oda/OdAlloc.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<int> g_failingAllocations{0};
}

void* odrxAlloc(std::size_t size)
{
    int pending = g_failingAllocations.load();
    while (pending > 0)
        if (g_failingAllocations.compare_exchange_weak(pending, pending - 1))
            return nullptr;
    // A zero size asks for one byte, so that null can only mean failure.
    return std::malloc(size != 0 ? size : 1);
}

void odrxFree(void* block)
{
    std::free(block);
}

void host::FailNextAllocations(int count)
{
    g_failingAllocations.store(count);
}
