#include "host/database/AcCmTransparency.h"

#include <cmath>

void AcCmTransparency::setAlpha(std::uint8_t alpha)
{
    m_method = kByAlpha;
    m_alpha = alpha;
}

void AcCmTransparency::setAlphaPercent(double alphaPercent)
{
    // NaN lands on solid: a transparency nobody can see through hides no
    // fault.
    double value = std::isnan(alphaPercent) ? 1.0 : alphaPercent;
    value = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    setAlpha(static_cast<std::uint8_t>(std::lround(value * 255.0)));
}

bool AcCmTransparency::operator==(const AcCmTransparency& other) const
{
    return m_method == other.m_method && (m_method != kByAlpha || m_alpha == other.m_alpha);
}
