#pragma once
#include <vector>

#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

// The spline entity's curve: a NURBS in space, evaluated on the knot values
// over its domain [k_degree, k_n], as the 2D splines of the geometry library
// are, so that both give the same point at the same parameter.
class DbNurbs3d
{
public:
    DbNurbs3d() = default;

    // False (and the curve left empty) for data that cannot make a spline:
    // degree below 1, fewer than degree + 1 points, a knot count other than
    // points + degree + 1, decreasing or non-finite knots, an empty domain,
    // weights that are not positive or not one per point.
    bool set(int degree, const std::vector<double>& knots, const std::vector<AcGePoint3d>& points,
             const std::vector<double>& weights);

    bool isEmpty() const { return m_points.empty(); }
    int degree() const { return m_degree; }
    bool isRational() const { return !m_weights.empty(); }
    const std::vector<double>& knots() const { return m_knots; }
    const std::vector<AcGePoint3d>& points() const { return m_points; }
    const std::vector<double>& weights() const { return m_weights; }
    double startParam() const;
    double endParam() const;

    AcGePoint3d evalPoint(double param) const;
    AcGeVector3d evalDeriv(double param) const;
    // The distinct knots within the domain, its ends included.
    std::vector<double> spans() const;
    // The part of the curve over [from, to] (within the domain), as a clamped
    // spline that keeps the parameter values.
    bool subCurve(double from, double to, DbNurbs3d& piece) const;
    void transformBy(const AcGeMatrix3d& m);
    void setPoints(const std::vector<AcGePoint3d>& points) { m_points = points; }

private:
    int findSpan(double param) const;
    // Homogeneous control points (x w, y w, z w, w).
    std::vector<double> homogeneous() const;
    void insertKnot(std::vector<double>& knots, std::vector<double>& hom, double param, int times) const;

    int m_degree = 0;
    std::vector<double> m_knots;
    std::vector<AcGePoint3d> m_points;
    std::vector<double> m_weights;
};
