#pragma once
// The peak memory of one side of a benchmark run: how far the resident set
// grew above what it was when the run began.  The allocator's free pages
// are handed back first and the kernel's high-water mark is reset, so that
// what an earlier run left behind does not count.  Linux only; 0 where the
// figures cannot be read.
#include <cstddef>

class CPeakMemory {
public:
    // Trims the heap, resets the high-water mark and notes the resident set.
    void Start();
    // The high-water mark's growth over the resident set at Start, in bytes.
    std::size_t Growth() const;

private:
    std::size_t m_Start = 0;
};
