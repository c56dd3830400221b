#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeDoubleArray.h"
#include "host/geometry/AcGeInterval.h"

// The non-decreasing knot values of a spline.  Two knots closer than the
// vector's tolerance count as one knot of higher multiplicity.
class HOST_API AcGeKnotVector
{
public:
    explicit AcGeKnotVector(double tol = 1.e-9);
    AcGeKnotVector(int size, const double* knots, double tol = 1.e-9);
    explicit AcGeKnotVector(const AcGeDoubleArray& knots, double tol = 1.e-9);

    int length() const { return m_knots.length(); }
    bool isEmpty() const { return m_knots.isEmpty(); }
    double operator[](int i) const { return m_knots[i]; }
    double& operator[](int i) { return m_knots[i]; }
    const AcGeDoubleArray& getDoubleArray() const { return m_knots; }
    // First and last knot value (the spline's domain is narrower, see
    // AcGeParam::splineDomain).
    double startParam() const;
    double endParam() const;
    double tolerance() const { return m_tol; }
    AcGeKnotVector& setTolerance(double tol);

    // Number of knots equal to the i-th one (within tolerance).
    int multiplicityAt(int i) const;
    // Number of knots equal to param (within tolerance), 0 when none is.
    int multiplicityAt(double param) const;
    // Between the first and last knot (within tolerance).
    bool contains(double param) const;
    // Equal to one of the knots (within tolerance).
    bool isOn(double param) const;
    int numIntervals() const;
    void getDistinctKnots(AcGeDoubleArray& knots) const;
    // The knot span of the given order that contains param, as
    // [knot i, knot i+1] with knot i <= param < knot i+1; returns i, or -1
    // outside the knots.
    int getInterval(int order, double param, AcGeInterval& interval) const;

    AcGeKnotVector& set(int size, const double* knots, double tol = 1.e-9);
    // Inserts value where it keeps the knots sorted.
    AcGeKnotVector& insert(double value);
    AcGeKnotVector& insertAt(int index, double value, int multiplicity = 1);
    AcGeKnotVector& append(double value);
    AcGeKnotVector& removeAt(int index);
    // Mirrors the knots within [startParam, endParam].
    AcGeKnotVector& reverse();
    bool isEqualTo(const AcGeKnotVector& other) const;

private:
    AcGeDoubleArray m_knots;
    double m_tol;
};
