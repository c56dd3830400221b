#pragma once
// How many threads the engine's parallel passes use, and the one way they
// share out work: an index range cut into contiguous chunks, each chunk's
// results kept apart and read back in index order, so that no result
// depends on the number of threads or on which thread ran first.
#include <cstddef>
#include <functional>

// ZONIMAX_THREADS when it holds a positive number, else the machine's
// cores; a count set here wins over both until it is set back to 0.
unsigned EngineThreadCount();
void SetEngineThreadCount(unsigned count);

// Calls work(begin, end) for contiguous chunks covering [0, count), on up
// to EngineThreadCount() threads, and returns when all are done.  Ranges
// smaller than `smallest` per thread stay on the calling thread: starting
// a thread costs more than a few items.  work must only read what other
// chunks read and write only its own chunk's results.  An exception in a
// chunk is rethrown here once every chunk has ended (the first by chunk
// order).
void ParallelChunks(std::size_t count, std::size_t smallest,
                    const std::function<void(std::size_t begin, std::size_t end)>& work);
