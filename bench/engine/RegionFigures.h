#pragma once
// What one side of the region benchmark found in one drawing, and how long
// it took.
#include <cstddef>
#include <string>

struct CRegionFigures {
    long m_Regions = 0;
    double m_Area = 0.0;
    double m_Seconds = 0.0;
    // How far the resident set grew during the run, in bytes (see
    // CPeakMemory); the largest of the runs.
    std::size_t m_PeakBytes = 0;
    // Faces found but left out for lying under the engine's 1e-5 floor; -1
    // when the side does not say.
    long m_Dropped = -1;
    // Anything the side reported on the way (warnings, dropped faces); empty
    // when there was nothing.
    std::string m_Note;
};
