#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeCurve2d.h"
#include "host/geometry/AcGeDoubleArray.h"
#include "host/geometry/AcGeKnotVector.h"
#include "host/geometry/AcGePoint2dArray.h"

#include <vector>

// A non-uniform rational B-spline.  The parameter is the knot value; the
// curve's natural interval is the domain [k_degree, k_n] of its n control
// points (AcGeParam::splineDomain).
//
// A periodic curve may be given by its n distinct control points and the
// n + 1 knots of one period: the control points are then wrapped (the first
// `degree` repeated at the end) and the knots extended by the period, and
// the accessors report that wrapped form.  Data that cannot make a spline
// (too few points or knots, decreasing knots, weights not positive) leave an
// empty curve: no control points, the single point at the origin.
class HOST_API AcGeNurbCurve2d : public AcGeCurve2d
{
public:
    AcGeNurbCurve2d();
    AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                    bool isPeriodic = false);
    AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                    const AcGeDoubleArray& weights, bool isPeriodic = false);

    int degree() const { return m_degree; }
    int order() const { return m_degree + 1; }
    int numControlPoints() const { return m_points.length(); }
    AcGePoint2d controlPointAt(int index) const { return m_points[index]; }
    AcGeNurbCurve2d& setControlPointAt(int index, const AcGePoint2d& point);
    int numWeights() const { return m_weights.length(); }
    double weightAt(int index) const { return m_weights[index]; }
    // A weight that is not positive is refused.
    AcGeNurbCurve2d& setWeightAt(int index, double weight);
    const AcGeKnotVector& knots() const { return m_knots; }
    int numKnots() const { return m_knots.length(); }
    double knotAt(int index) const { return m_knots[index]; }
    bool isRational() const { return m_rational; }
    bool isPeriodic(double& period) const;
    void getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                           AcGePoint2dArray& controlPoints, AcGeDoubleArray& weights) const;
    AcGePoint2d startPoint() const;
    AcGePoint2d endPoint() const;

    // Closes an open curve with a straight piece from its end back to its
    // start (after clamping both ends); a closed curve is left as it is.
    AcGeNurbCurve2d& makeClosed();
    // Inserts the knot once, keeping the curve's shape (up to the degree's
    // multiplicity; beyond it nothing changes).
    AcGeNurbCurve2d& insertKnot(double param);

    AcGe::EntityId type() const override { return AcGe::kNurbCurve2d; }
    bool isKindOf(AcGe::EntityId id) const override;
    AcGeEntity2d* copy() const override;
    AcGeEntity2d& transformBy(const AcGeMatrix2d& m) override;

    using AcGeCurve2d::getInterval;
    using AcGeCurve2d::setInterval;
    void getInterval(AcGeInterval& interval) const override;
    // Any part of the domain (within the knot tolerance).
    bool setInterval(const AcGeInterval& interval) override;
    bool setInterval() override;
    AcGePoint2d evalPoint(double param) const override;
    AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override;
    // By knot insertion to full multiplicity: both pieces keep the knot
    // values (a parameter within the knot tolerance of a knot splits at the
    // knot).
    void getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const override;
    AcGeCurve2d& reverseParam() override;
    // The box of the control points that act on the interval.
    AcGeBoundBlock2d boundBlock() const override;

private:
    struct Homogeneous
    {
        double x;
        double y;
        double w;
    };

    void define(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                const AcGeDoubleArray* weights, bool isPeriodic);
    void makeEmpty();
    int findSpan(double param) const;
    // The basis functions of the span and their first numDeriv derivatives,
    // row k holding the k-th: (numDeriv + 1) rows of degree + 1 values.
    void basisDerivatives(int span, double param, int numDeriv, double* ders) const;
    std::vector<Homogeneous> homogeneous() const;
    void setHomogeneous(const std::vector<Homogeneous>& points);
    void insertKnot(double param, int times);
    double snapToKnot(double param) const;
    // Pieces of the whole carrier at param (a knot of full multiplicity
    // after the call), without regard to the interval.
    void splitCarrier(double param, AcGeNurbCurve2d& left, AcGeNurbCurve2d& right) const;

    int m_degree = 1;
    AcGeKnotVector m_knots;
    AcGePoint2dArray m_points;
    AcGeDoubleArray m_weights;
    bool m_rational = false;
    bool m_periodic = false;
    double m_lower = 0.0;
    double m_upper = 0.0;
};
