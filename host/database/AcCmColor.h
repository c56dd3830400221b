#pragma once
#include <cstdint>

#include "host/HostApi.h"

// The colour of an entity or layer: by layer, by block, an index of the
// 256-colour table, or a true colour.
class HOST_API AcCmColor
{
public:
    enum ColorMethod
    {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,
        kByACI = 0xC3
    };

    AcCmColor() = default;

    ColorMethod colorMethod() const { return m_method; }
    bool isByLayer() const { return m_method == kByLayer; }
    bool isByBlock() const { return m_method == kByBlock; }
    bool isByColor() const { return m_method == kByColor; }
    bool isByACI() const { return m_method == kByACI; }

    void setByLayer() { m_method = kByLayer; }
    void setByBlock() { m_method = kByBlock; }
    // 0 is by block and 256 by layer, as in the colour table; other values
    // outside 1..255 are refused.
    bool setColorIndex(int index);
    // 256 by layer, 0 by block; a true colour reports 256 too, having no
    // index of its own.
    int colorIndex() const;
    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    std::uint8_t red() const { return m_red; }
    std::uint8_t green() const { return m_green; }
    std::uint8_t blue() const { return m_blue; }

    bool operator==(const AcCmColor& other) const;
    bool operator!=(const AcCmColor& other) const { return !(*this == other); }

private:
    ColorMethod m_method = kByLayer;
    int m_index = 256;
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
};
