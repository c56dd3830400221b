/*
 * Runs a range in near-equal chunks: chunk 0 on the caller, the others on threads started for this
 * call and joined before it returns. The thread count and the smallest worthwhile chunk decide how
 * many there are. Each chunk parks its exception in its own slot, so none escapes a thread and
 * terminates the process.
 */
#include "engine/elements/EngineThreads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

namespace {

std::atomic<unsigned> g_threadCount{0};

unsigned DefaultThreadCount()
{
    static const unsigned s_count = [] {
        if (const char* text = std::getenv("ZONIMAX_THREADS")) {
            char* end = nullptr;
            const long value = std::strtol(text, &end, 10);
            // The whole text must be a number: 8x is refused, 1000 becomes 256.
            if (end != text && *end == '\0' && value > 0)
                return static_cast<unsigned>(std::min(value, 256L));
        }
        return std::max(1u, std::thread::hardware_concurrency());
    }();
    return s_count;
}

}

unsigned EngineThreadCount()
{
    const unsigned set = g_threadCount.load(std::memory_order_relaxed);
    return set > 0 ? set : DefaultThreadCount();
}

void SetEngineThreadCount(unsigned count)
{
    g_threadCount.store(count, std::memory_order_relaxed);
}

void ParallelChunks(std::size_t count, std::size_t smallest,
                    const std::function<void(std::size_t begin, std::size_t end)>& work)
{
    // 1000 items with a smallest of 300 give at most 3 chunks.
    const std::size_t most = count / std::max<std::size_t>(smallest, 1);
    const std::size_t chunks = std::max<std::size_t>(1, std::min<std::size_t>(EngineThreadCount(), most));
    if (chunks == 1) {
        if (count > 0)
            work(0, count);
        return;
    }
    std::vector<std::exception_ptr> failures(chunks);
    auto run = [&](std::size_t chunk) {
        try {
            // 10 items in 3 chunks give [0, 3), [3, 6) and [6, 10), without gap or overlap.
            work(count * chunk / chunks, count * (chunk + 1) / chunks);
        } catch (...) {
            failures[chunk] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(chunks - 1);
    try {
        for (std::size_t chunk = 1; chunk < chunks; ++chunk)
            threads.emplace_back(run, chunk);
    } catch (...) {
        // No thread to be had: the chunks not started run here.
        for (std::size_t chunk = threads.size() + 1; chunk < chunks; ++chunk)
            run(chunk);
    }
    // run keeps exceptions in, so the joins below are reached; destroying a joinable thread would
    // terminate.
    run(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}
