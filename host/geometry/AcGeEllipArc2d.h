#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeCurve2d.h"

// An elliptical arc: center + a cos t U + b sin t V for t in the interval,
// with U the unit major axis and V the unit minor axis.  V may be U turned a
// quarter clockwise: the arc then runs clockwise as t grows, and every
// operation takes that into account.  The parameter t is the parametric
// angle, not the polar angle of the point (see AcGeParam).
class HOST_API AcGeEllipArc2d : public AcGeCurve2d
{
public:
    // The unit circle as an ellipse.
    AcGeEllipArc2d();
    AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                   double majorRadius, double minorRadius);
    AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                   double majorRadius, double minorRadius, double startAngle, double endAngle);

    // The minor axis only gives the side (its component perpendicular to
    // the major axis); a minor axis parallel to the major one is taken as
    // the counter-clockwise side.  The angles are parameters: the end gets a
    // turn added when it is not above the start.
    AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                        double majorRadius, double minorRadius);
    AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                        double majorRadius, double minorRadius, double startAngle, double endAngle);

    AcGePoint2d center() const { return m_center; }
    AcGeVector2d majorAxis() const { return m_major; }
    AcGeVector2d minorAxis() const { return m_minor; }
    double majorRadius() const { return m_a; }
    double minorRadius() const { return m_b; }
    double startAng() const { return m_lower; }
    double endAng() const { return m_upper; }
    bool isClockWise() const;
    bool isCircular(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePoint2d startPoint() const;
    AcGePoint2d endPoint() const;

    AcGe::EntityId type() const override { return AcGe::kEllipArc2d; }
    AcGeEntity2d* copy() const override;
    // Any affine matrix: the image's principal axes are found again, which
    // shifts the parameters when the matrix is not a similarity.
    AcGeEntity2d& transformBy(const AcGeMatrix2d& m) override;

    using AcGeCurve2d::getInterval;
    using AcGeCurve2d::setInterval;
    void getInterval(AcGeInterval& interval) const override;
    bool setInterval(const AcGeInterval& interval) override;
    bool setInterval() override;
    AcGePoint2d evalPoint(double param) const override;
    AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override;
    // Maps into [startAng, startAng + 2pi) like a circular arc.
    double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    void getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const override;
    AcGeCurve2d& reverseParam() override;
    AcGeBoundBlock2d boundBlock() const override;

    // Parameter of the point (x, y) in the axes' frame (x along U, y along
    // V), moved by turns into [startAng - slack, startAng - slack + 2pi).
    double paramOfLocal(double x, double y, double slack = 0.0) const;
    bool containsParam(double param, const AcGeTol& tol = AcGeContext::gTol) const;

private:
    AcGePoint2d m_center;
    AcGeVector2d m_major = AcGeVector2d::kXAxis;
    AcGeVector2d m_minor = AcGeVector2d::kYAxis;
    double m_a = 1.0;
    double m_b = 1.0;
    double m_lower = 0.0;
    double m_upper = 6.28318530717958647692528676655900577;
};
