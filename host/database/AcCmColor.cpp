/*
 * Switches a colour between its four methods and reads it back as an index. Setters write only the
 * fields their method uses, so older values stay behind.
 */
#include "host/database/AcCmColor.h"

bool AcCmColor::setColorIndex(int index)
{
    if (index == 256) {
        setByLayer();
    } else if (index == 0) {
        setByBlock();
    } else if (index >= 1 && index <= 255) {
        m_method = kByACI;
        m_index = index;
    } else {
        return false;
    }
    return true;
}

int AcCmColor::colorIndex() const
{
    switch (m_method) {
    case kByBlock:
        return 0;
    case kByACI:
        return m_index;
    default:
        return 256;
    }
}

void AcCmColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    m_method = kByColor;
    m_red = red;
    m_green = green;
    m_blue = blue;
}

// Compares only fields the shared method uses: index 5 changed to by layer equals a fresh colour,
// though m_index still holds 5.
bool AcCmColor::operator==(const AcCmColor& other) const
{
    if (m_method != other.m_method)
        return false;
    if (m_method == kByACI)
        return m_index == other.m_index;
    if (m_method == kByColor)
        return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue;
    return true;
}
