#pragma once
#include "host/HostApi.h"

// A range of parameters.  Default-constructed it is unbounded; contains()
// widens every bound by the interval's own tolerance.
class HOST_API AcGeInterval
{
public:
    explicit AcGeInterval(double tol = 1.e-12);
    AcGeInterval(double lower, double upper, double tol = 1.e-12);

    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    void getBounds(double& lower, double& upper) const;
    double element() const { return m_lower; }
    // Upper minus lower; an interval unbounded on a side has no length and
    // reports 0 (check isBounded first).
    double length() const;
    double tolerance() const { return m_tol; }

    AcGeInterval& set(double lower, double upper);
    // Bounded on one side only: below when boundedBelow, above otherwise.
    AcGeInterval& set(bool boundedBelow, double bound);
    AcGeInterval& set();
    AcGeInterval& setLower(double lower);
    AcGeInterval& setUpper(double upper);
    AcGeInterval& setTolerance(double tol);

    bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
    bool isBoundedBelow() const { return m_boundedBelow; }
    bool isBoundedAbove() const { return m_boundedAbove; }
    bool isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
    bool isSingleton() const;
    bool contains(double value) const;
    bool contains(const AcGeInterval& other) const;
    bool isEqualAtLower(double value) const;
    bool isEqualAtUpper(double value) const;
    bool operator==(const AcGeInterval& other) const;
    bool operator!=(const AcGeInterval& other) const { return !(*this == other); }

private:
    double m_lower = 0.0;
    double m_upper = 0.0;
    double m_tol = 1.e-12;
    bool m_boundedBelow = false;
    bool m_boundedAbove = false;
};
