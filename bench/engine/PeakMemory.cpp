/*
 * Reads two kernel figures around the measured work: Start stores the resident set, and Growth
 * subtracts it from the peak reached since.
 */
#include "bench/engine/PeakMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// A "Vm...:   123 kB" line of /proc/self/status, in bytes.
std::size_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        // The colon rules out longer names that begin with the field; stoull skips the blanks and
        // stops at " kB", so 123 gives 125952.
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return static_cast<std::size_t>(std::stoull(line.substr(length + 1))) * 1024;
    }
    return 0;
}

}

void CPeakMemory::Start()
{
    malloc_trim(0);
    // "5" resets the peak resident set to the present one.
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    m_Start = StatusBytes("VmRSS");
}

std::size_t CPeakMemory::Growth() const
{
    const std::size_t peak = StatusBytes("VmHWM");
    // Unsigned subtraction would wrap to a huge value if the peak read lower.
    return peak > m_Start ? peak - m_Start : 0;
}
