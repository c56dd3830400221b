#pragma once
// The colours of newly picked regions: each pick draws three numbers from
// 100 to 255 (blue, green, red in that order), so that a region's colour is
// never so dark that its outline and the drawing vanish under it.
#include <cstdint>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include "host/database/AcCmColor.h"

class CRegionColors {
public:
    // Seeded with the current time in seconds.
    CRegionColors();
    explicit CRegionColors(std::uint32_t seed);

    AcCmColor Next();

    static constexpr int kLowest = 100;
    static constexpr int kHighest = 255;

private:
    boost::random::mt19937 m_Generator;
    boost::random::uniform_int_distribution<int> m_Component{kLowest, kHighest};
};
