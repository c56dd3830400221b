#pragma once
#include <cstdint>

#include "host/HostApi.h"

// How opaque an entity is drawn: by layer, by block, or an alpha value from
// 0 (clear) to 255 (solid).
class HOST_API AcCmTransparency
{
public:
    enum Method
    {
        kByLayer = 0,
        kByBlock = 1,
        kByAlpha = 2
    };

    AcCmTransparency() = default;
    // Opacity as a fraction: 1.0 solid, 0.0 clear.
    explicit AcCmTransparency(double alphaPercent) { setAlphaPercent(alphaPercent); }

    Method method() const { return m_method; }
    bool isByLayer() const { return m_method == kByLayer; }
    bool isByBlock() const { return m_method == kByBlock; }
    bool isByAlpha() const { return m_method == kByAlpha; }
    bool isSolid() const { return m_method == kByAlpha && m_alpha == 255; }
    bool isClear() const { return m_method == kByAlpha && m_alpha == 0; }

    void setMethod(Method method) { m_method = method; }
    void setAlpha(std::uint8_t alpha);
    std::uint8_t alpha() const { return m_alpha; }
    // Values outside [0, 1] are clamped.
    void setAlphaPercent(double alphaPercent);
    double alphaPercent() const { return m_alpha / 255.0; }

    bool operator==(const AcCmTransparency& other) const;
    bool operator!=(const AcCmTransparency& other) const { return !(*this == other); }

private:
    Method m_method = kByLayer;
    std::uint8_t m_alpha = 255;
};
