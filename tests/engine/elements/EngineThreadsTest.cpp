// The engine's parallel passes share out an index range in contiguous
// chunks; every index is met once, small ranges stay on the caller's
// thread, and a failure comes back to the caller.
#include "engine/elements/EngineThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class EngineThreadsTest : public ::testing::Test {
protected:
    void TearDown() override { SetEngineThreadCount(0); }
};

}

TEST_F(EngineThreadsTest, EveryIndexOnceInContiguousChunks)
{
    struct Row {
        unsigned threads;
        std::size_t count, smallest, chunks;
    };
    const Row rows[] = {
        {1, 10000, 10, 1}, {4, 10000, 10, 4}, {4, 10000, 4000, 2}, {4, 30, 10, 3}, {8, 5, 10, 1}, {3, 0, 1, 1},
    };
    for (const Row& row : rows) {
        SetEngineThreadCount(row.threads);
        EXPECT_EQ(EngineThreadCount(), row.threads);
        std::vector<int> seen(row.count, 0);
        std::atomic<std::size_t> calls{0};
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> offCaller{false};
        ParallelChunks(row.count, row.smallest, [&](std::size_t begin, std::size_t end) {
            ++calls;
            if (std::this_thread::get_id() != caller)
                offCaller = true;
            for (std::size_t i = begin; i < end; ++i)
                ++seen[i];
        });
        EXPECT_EQ(calls.load(), row.count == 0 ? 0u : row.chunks) << row.count << " / " << row.threads;
        EXPECT_EQ(offCaller.load(), row.chunks > 1) << row.count << " / " << row.threads;
        EXPECT_EQ(seen, std::vector<int>(row.count, 1)) << row.count << " / " << row.threads;
    }
}

TEST_F(EngineThreadsTest, AFailureReachesTheCallerAfterEveryChunkEnded)
{
    SetEngineThreadCount(4);
    std::atomic<int> ended{0};
    try {
        ParallelChunks(400, 100, [&](std::size_t begin, std::size_t) {
            ++ended;
            if (begin >= 100)
                throw std::runtime_error("chunk at " + std::to_string(begin));
        });
        ADD_FAILURE() << "no failure came back";
    } catch (const std::runtime_error& e) {
        // The first failing chunk by position, whichever thread failed first.
        EXPECT_STREQ(e.what(), "chunk at 100");
    }
    EXPECT_EQ(ended.load(), 4);
}
