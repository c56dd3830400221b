#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeBoundBlock2d.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGeEntity2d.h"
#include "host/geometry/AcGeInterval.h"
#include "host/geometry/AcGePoint2d.h"
#include "host/geometry/AcGeVector2dArray.h"

// A bounded planar curve: a carrier (line, circle, ellipse, spline) and the
// interval of its parameter that is the curve.  setInterval() replaces that
// interval and never reparameterises: the point at a parameter is the same
// before and after.
//
// Operations that have no closed form for every kind are written here once,
// numerically, on top of evalPoint(); the kinds override them where a closed
// form exists.
class HOST_API AcGeCurve2d : public AcGeEntity2d
{
public:
    bool isKindOf(AcGe::EntityId id) const override;

    virtual void getInterval(AcGeInterval& interval) const = 0;
    void getInterval(AcGeInterval& interval, AcGePoint2d& start, AcGePoint2d& end) const;
    // False (and no change) when the carrier cannot take the interval.
    virtual bool setInterval(const AcGeInterval& interval) = 0;
    // Back to the carrier's natural interval.
    virtual bool setInterval() = 0;

    virtual AcGePoint2d evalPoint(double param) const = 0;
    // The point and its first numDeriv derivatives (derivArray[0] is the
    // first derivative).
    virtual AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const = 0;

    // Arc length between two parameters, whatever their order.
    virtual double length(double fromParam, double toParam,
                          double tol = AcGeContext::gTol.equalPoint()) const;
    // The parameter at arc length `length` from datumParam, forwards or
    // backwards; clamped to the interval.
    virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
                                 double tol = AcGeContext::gTol.equalPoint()) const;

    // Closest point of the curve (its interval, ends included).
    virtual AcGePoint2d closestPointTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;
    // Closest pair of points of the two curves: returns the one on this
    // curve, puts the other in pntOnOtherCrv.
    virtual AcGePoint2d closestPointTo(const AcGeCurve2d& other, AcGePoint2d& pntOnOtherCrv,
                                       const AcGeTol& tol = AcGeContext::gTol) const;
    double distanceTo(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;
    // Within equalPoint of a point of the curve whose parameter lies in the
    // interval.
    virtual bool isOn(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint2d& point, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
    // Parameter of a point on the curve (of its closest point otherwise).
    virtual double paramOf(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;

    // End points within equalPoint of each other.
    virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    bool hasStartPoint(AcGePoint2d& start) const;
    bool hasEndPoint(AcGePoint2d& end) const;

    // Splits at param into [lower, param] and [param, upper], parameters
    // unchanged.  A piece that would lie beyond an end is null; the caller
    // deletes the others.
    virtual void getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const = 0;
    // Same points, traversed the other way.
    virtual AcGeCurve2d& reverseParam() = 0;
    virtual AcGeBoundBlock2d boundBlock() const = 0;
    AcGeBoundBlock2d orthoBoundBlock() const { return boundBlock(); }

protected:
    AcGeCurve2d() = default;
    AcGeCurve2d(const AcGeCurve2d&) = default;
    AcGeCurve2d& operator=(const AcGeCurve2d&) = default;
};
