#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeCurve2d.h"

// A bounded line: basePoint + t * direction for t in the interval.  Built
// from two points it runs from the first (t = 0) to the second (t = 1).
// A segment of zero length is a point: every parameter maps to it.
class HOST_API AcGeLineSeg2d : public AcGeCurve2d
{
public:
    AcGeLineSeg2d();
    AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end);
    AcGeLineSeg2d(const AcGePoint2d& point, const AcGeVector2d& direction);

    AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGePoint2d& end);
    AcGeLineSeg2d& set(const AcGePoint2d& point, const AcGeVector2d& direction);

    AcGePoint2d startPoint() const;
    AcGePoint2d endPoint() const;
    AcGePoint2d midPoint() const;
    AcGePoint2d pointOnLine() const { return m_base; }
    // The carrier's direction (end - start for a segment made of two points).
    AcGeVector2d direction() const { return m_direction; }

    AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
    bool isKindOf(AcGe::EntityId id) const override;
    AcGeEntity2d* copy() const override;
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
    double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    void getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const override;
    AcGeCurve2d& reverseParam() override;
    AcGeBoundBlock2d boundBlock() const override;

private:
    AcGePoint2d m_base;
    AcGeVector2d m_direction = AcGeVector2d::kXAxis;
    double m_lower = 0.0;
    double m_upper = 1.0;
};
