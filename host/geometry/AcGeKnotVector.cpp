/*
 * Stores a spline's knots and answers questions about their multiplicity, distinct values and
 * spans. Searches and comparisons rely on the knots being in non-decreasing order, which insert()
 * keeps; set(), append(), insertAt() and the writable index store what they are given, so there
 * the caller keeps the order. Equality of knots is judged by m_tol, while getInterval() compares
 * exact values.
 */
#include "host/geometry/AcGeKnotVector.h"

#include <cmath>

AcGeKnotVector::AcGeKnotVector(double tol) : m_tol(tol) {}

AcGeKnotVector::AcGeKnotVector(int size, const double* knots, double tol) : m_tol(tol)
{
    set(size, knots, tol);
}

AcGeKnotVector::AcGeKnotVector(const AcGeDoubleArray& knots, double tol) : m_knots(knots), m_tol(tol) {}

double AcGeKnotVector::startParam() const
{
    return m_knots.isEmpty() ? 0.0 : m_knots.first();
}

double AcGeKnotVector::endParam() const
{
    return m_knots.isEmpty() ? 0.0 : m_knots.last();
}

AcGeKnotVector& AcGeKnotVector::setTolerance(double tol)
{
    m_tol = tol;
    return *this;
}

int AcGeKnotVector::multiplicityAt(int i) const
{
    // An index outside the vector counts as no knot and gives 0.
    if (i < 0 || i >= length())
        return 0;
    return multiplicityAt(m_knots[i]);
}

int AcGeKnotVector::multiplicityAt(double param) const
{
    int count = 0;
    for (double k : m_knots)
        if (std::fabs(k - param) <= m_tol)
            ++count;
    return count;
}

bool AcGeKnotVector::contains(double param) const
{
    return !m_knots.isEmpty() && param >= startParam() - m_tol && param <= endParam() + m_tol;
}

bool AcGeKnotVector::isOn(double param) const
{
    return multiplicityAt(param) > 0;
}

int AcGeKnotVector::numIntervals() const
{
    AcGeDoubleArray distinct;
    getDistinctKnots(distinct);
    // The count covers all the knots, not just the spline's domain; none or one distinct value
    // gives 0.
    return distinct.length() > 1 ? distinct.length() - 1 : 0;
}

void AcGeKnotVector::getDistinctKnots(AcGeDoubleArray& knots) const
{
    knots.removeAll();
    // A knot is compared with the last one kept, not with its neighbour, so a chain of close knots
    // does not merge without end: with a tolerance of 0.1, the knots 0, 0.06, 0.12 give 0 and
    // 0.12.
    for (double k : m_knots)
        if (knots.isEmpty() || std::fabs(k - knots.last()) > m_tol)
            knots.append(k);
}

int AcGeKnotVector::getInterval(int order, double param, AcGeInterval& interval) const
{
    // Only the spans between knot order-1 and knot n (the domain) matter
    // for a spline of that order; outside the domain the end spans extend.
    const int first = order - 1;
    const int last = length() - order;
    // Too few knots for the order leave no domain; interval is then not touched.
    if (first < 0 || last < first)
        return -1;
    int i = first;
    // A param equal to an inner knot belongs to the span on its right. For order 3 and knots
    // 0,0,0,1,2,2,2 the search starts at 2, and param 1 moves it to 3, giving [1, 2]. A param
    // below the domain stays in the first span.
    while (i < last && param >= m_knots[i + 1])
        ++i;
    // Repeated knots make spans of zero length, which are stepped over here.
    while (i < last && m_knots[i + 1] - m_knots[i] <= 0.0)
        ++i;
    interval.set(m_knots[i], m_knots[i + 1]);
    return i;
}

AcGeKnotVector& AcGeKnotVector::set(int size, const double* knots, double tol)
{
    m_tol = tol;
    m_knots.removeAll();
    for (int i = 0; i < size; ++i)
        m_knots.append(knots[i]);
    return *this;
}

AcGeKnotVector& AcGeKnotVector::insert(double value)
{
    int i = 0;
    // Goes past equal knots, so a repeated value lands after the ones already there.
    while (i < length() && m_knots[i] <= value)
        ++i;
    m_knots.insertAt(i, value);
    return *this;
}

AcGeKnotVector& AcGeKnotVector::insertAt(int index, double value, int multiplicity)
{
    // The same index serves for all copies, each pushing the former ones up; a multiplicity of 0
    // or less inserts nothing.
    for (int k = 0; k < multiplicity; ++k)
        m_knots.insertAt(index, value);
    return *this;
}

AcGeKnotVector& AcGeKnotVector::append(double value)
{
    m_knots.append(value);
    return *this;
}

AcGeKnotVector& AcGeKnotVector::removeAt(int index)
{
    m_knots.removeAt(index);
    return *this;
}

AcGeKnotVector& AcGeKnotVector::reverse()
{
    // Subtracting from the sum of the ends mirrors the values, and walking backwards keeps them
    // ascending: 0,0,1,3 becomes 0,2,3,3, with the same first and last knot.
    const double sum = startParam() + endParam();
    AcGeDoubleArray mirrored;
    for (int i = length() - 1; i >= 0; --i)
        mirrored.append(sum - m_knots[i]);
    m_knots = mirrored;
    return *this;
}

bool AcGeKnotVector::isEqualTo(const AcGeKnotVector& other) const
{
    // Knots are compared index by index with this vector's tolerance, so equal values with
    // different multiplicities are not equal vectors.
    if (length() != other.length())
        return false;
    for (int i = 0; i < length(); ++i)
        if (std::fabs(m_knots[i] - other.m_knots[i]) > m_tol)
            return false;
    return true;
}
