/*
 * Keeps a parameter range as two bounds, a flag per side telling whether that bound counts, and a
 * tolerance used in comparisons. The setters keep values and flags in step, and the queries look
 * at the flags before they trust a value. Where two intervals are compared, the tolerance of the
 * one asked decides, so swapping them can change the answer.
 */
#include "host/geometry/AcGeInterval.h"

#include <cmath>
#include <utility>

AcGeInterval::AcGeInterval(double tol) : m_tol(tol) {}

AcGeInterval::AcGeInterval(double lower, double upper, double tol) : m_tol(tol)
{
    set(lower, upper);
}

void AcGeInterval::getBounds(double& lower, double& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

double AcGeInterval::length() const
{
    return isBounded() ? m_upper - m_lower : 0.0;
}

AcGeInterval& AcGeInterval::set(double lower, double upper)
{
    // Bounds given in the wrong order describe the same range.
    if (upper < lower)
        std::swap(lower, upper);
    m_lower = lower;
    m_upper = upper;
    m_boundedBelow = true;
    m_boundedAbove = true;
    return *this;
}

AcGeInterval& AcGeInterval::set(bool boundedBelow, double bound)
{
    m_boundedBelow = boundedBelow;
    m_boundedAbove = !boundedBelow;
    // The open side gets the same number as the closed one, so lowerBound() and upperBound() both
    // return it; the flags tell which side is real.
    m_lower = bound;
    m_upper = bound;
    return *this;
}

AcGeInterval& AcGeInterval::set()
{
    m_boundedBelow = false;
    m_boundedAbove = false;
    m_lower = 0.0;
    m_upper = 0.0;
    return *this;
}

AcGeInterval& AcGeInterval::setLower(double lower)
{
    // The other side keeps its value and flag, and the two are not put in order as set(lower,
    // upper) does.
    m_lower = lower;
    m_boundedBelow = true;
    return *this;
}

AcGeInterval& AcGeInterval::setUpper(double upper)
{
    m_upper = upper;
    m_boundedAbove = true;
    return *this;
}

AcGeInterval& AcGeInterval::setTolerance(double tol)
{
    m_tol = tol;
    return *this;
}

bool AcGeInterval::isSingleton() const
{
    // The boundedness test comes first because an unbounded interval can hold two equal stored
    // values.
    return isBounded() && std::fabs(m_upper - m_lower) <= m_tol;
}

bool AcGeInterval::contains(double value) const
{
    if (m_boundedBelow && value < m_lower - m_tol)
        return false;
    if (m_boundedAbove && value > m_upper + m_tol)
        return false;
    return true;
}

bool AcGeInterval::contains(const AcGeInterval& other) const
{
    // An open side of this interval accepts anything, but a bounded side cannot hold an interval
    // that is open there. With a tolerance of 0.1, [0, 1] contains [-0.05, 1].
    if (m_boundedBelow && (!other.m_boundedBelow || other.m_lower < m_lower - m_tol))
        return false;
    if (m_boundedAbove && (!other.m_boundedAbove || other.m_upper > m_upper + m_tol))
        return false;
    return true;
}

bool AcGeInterval::isEqualAtLower(double value) const
{
    return m_boundedBelow && std::fabs(value - m_lower) <= m_tol;
}

bool AcGeInterval::isEqualAtUpper(double value) const
{
    return m_boundedAbove && std::fabs(value - m_upper) <= m_tol;
}

bool AcGeInterval::operator==(const AcGeInterval& other) const
{
    // The flags must agree first; after that the stored value of an open side is ignored, as it
    // means nothing.
    if (m_boundedBelow != other.m_boundedBelow || m_boundedAbove != other.m_boundedAbove)
        return false;
    if (m_boundedBelow && std::fabs(m_lower - other.m_lower) > m_tol)
        return false;
    if (m_boundedAbove && std::fabs(m_upper - other.m_upper) > m_tol)
        return false;
    return true;
}
