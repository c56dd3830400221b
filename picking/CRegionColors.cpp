/*
 * Draws random region colours from a generator seeded once per object, so the same seed repeats
 * the same sequence as long as the order of the three draws stays.
 */
#include "picking/CRegionColors.h"

#include <ctime>

CRegionColors::CRegionColors() : m_Generator(static_cast<std::uint32_t>(std::time(nullptr))) {}

CRegionColors::CRegionColors(std::uint32_t seed) : m_Generator(seed) {}

AcCmColor CRegionColors::Next()
{
    const int blue = m_Component(m_Generator);
    const int green = m_Component(m_Generator);
    const int red = m_Component(m_Generator);
    AcCmColor color;
    color.setRGB(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
    return color;
}
