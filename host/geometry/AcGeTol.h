#pragma once
#include "host/HostApi.h"

// Tolerances of geometric comparisons: two points are equal when they are at
// most equalPoint apart; two directions when they differ by at most
// equalVector.
class HOST_API AcGeTol
{
public:
    AcGeTol() = default;

    double equalPoint() const { return m_equalPoint; }
    double equalVector() const { return m_equalVector; }
    void setEqualPoint(double value) { m_equalPoint = value; }
    void setEqualVector(double value) { m_equalVector = value; }

private:
    double m_equalPoint = 1e-10;
    double m_equalVector = 1e-12;
};
