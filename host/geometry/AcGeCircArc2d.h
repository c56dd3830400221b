#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeCurve2d.h"

// A circular arc: center + r (cos t refVec + sin t refVec') for t in
// [startAng, endAng], where refVec' is refVec turned a quarter
// counter-clockwise, or clockwise for a clockwise arc.  The parameter is
// the angle from refVec, measured in the arc's direction; the interval may
// lie anywhere on the real line (a DB arc from 5.5 to 0.72 is [5.5, 7.0]).
// endAng is always above startAng: an end angle not above the start gets a
// turn added (AcGeParam::arcEndParam).
class HOST_API AcGeCircArc2d : public AcGeCurve2d
{
public:
    // The unit circle.
    AcGeCircArc2d();
    // A full circle, [0, 2pi] from the X axis, counter-clockwise.
    AcGeCircArc2d(const AcGePoint2d& center, double radius);
    AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                  const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    // Through the three points in their order: counter-clockwise when the
    // turn start -> point -> end is to the left.  Angles are measured from
    // the X axis (clockwise for a clockwise arc).  Collinear points make a
    // degenerate arc of radius 0 at start (see set() for the status).
    AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
    // From start to end with the given bulge (tan of a quarter of the swept
    // angle): counter-clockwise for a positive bulge, clockwise for a
    // negative one.  A zero bulge or coincident points make a degenerate arc
    // of radius 0 at start.
    AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge);

    AcGeCircArc2d& set(const AcGePoint2d& center, double radius);
    AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAngle, double endAngle,
                       const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint,
                       AcGe::ErrorCondition& error);
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge);
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                       AcGe::ErrorCondition& error);

    AcGePoint2d center() const { return m_center; }
    double radius() const { return m_radius; }
    double startAng() const { return m_lower; }
    double endAng() const { return m_upper; }
    AcGeVector2d refVec() const { return m_refVec; }
    bool isClockWise() const { return m_clockwise; }
    AcGePoint2d startPoint() const;
    AcGePoint2d endPoint() const;

    AcGeCircArc2d& setCenter(const AcGePoint2d& center);
    AcGeCircArc2d& setRadius(double radius);
    AcGeCircArc2d& setAngles(double startAngle, double endAngle);
    AcGeCircArc2d& setRefVec(const AcGeVector2d& refVec);

    AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
    AcGeEntity2d* copy() const override;
    // Exact for rotations, translations, mirrors and uniform scalings; any
    // other matrix scales the radius by the square root of its determinant.
    AcGeEntity2d& transformBy(const AcGeMatrix2d& m) override;

    using AcGeCurve2d::getInterval;
    using AcGeCurve2d::setInterval;
    void getInterval(AcGeInterval& interval) const override;
    bool setInterval(const AcGeInterval& interval) override;
    bool setInterval() override;
    AcGePoint2d evalPoint(double param) const override;
    AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
                         double tol = AcGeContext::gTol.equalPoint()) const override;
    using AcGeCurve2d::closestPointTo;
    AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    // Maps the point's angle into [startAng, startAng + 2pi); a point a hair
    // before the start (within equalPoint) maps to the start.
    double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    // Also true for a full sweep, whatever the tolerance.
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    void getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const override;
    AcGeCurve2d& reverseParam() override;
    AcGeBoundBlock2d boundBlock() const override;

    // The parameter of the given direction from the center, moved by turns
    // into [startAng - slack, startAng - slack + 2pi).
    double paramOfDirection(const AcGeVector2d& direction, double slack = 0.0) const;
    // The parameter lies in the interval, within the angle that equalPoint
    // subtends.
    bool containsParam(double param, const AcGeTol& tol = AcGeContext::gTol) const;

private:
    AcGeVector2d perpRef() const;
    AcGeCircArc2d& makeDegenerate(const AcGePoint2d& point);

    AcGePoint2d m_center;
    double m_radius = 1.0;
    AcGeVector2d m_refVec = AcGeVector2d::kXAxis;
    bool m_clockwise = false;
    double m_lower = 0.0;
    double m_upper = 6.28318530717958647692528676655900577;
};
