#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

// An unbounded line in space: a point and a direction (kept as given, so the
// parameter of pointOnLine() + t * direction() is t).
class HOST_API AcGeLine3d
{
public:
    AcGeLine3d();
    AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& direction);
    // Through both points; direction = p2 - p1.
    AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2);

    static const AcGeLine3d kXAxis;
    static const AcGeLine3d kYAxis;
    static const AcGeLine3d kZAxis;

    AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& direction);
    AcGeLine3d& set(const AcGePoint3d& p1, const AcGePoint3d& p2);

    AcGePoint3d pointOnLine() const { return m_point; }
    AcGeVector3d direction() const { return m_direction; }
    AcGePoint3d evalPoint(double param) const { return m_point + m_direction * param; }
    double paramOf(const AcGePoint3d& p) const;
    AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
    double distanceTo(const AcGePoint3d& p) const;

    bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeLine3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    // Same set of points, whichever way the directions point.
    bool isColinearTo(const AcGeLine3d& other, const AcGeTol& tol = AcGeContext::gTol) const;

private:
    AcGePoint3d m_point;
    AcGeVector3d m_direction = AcGeVector3d::kXAxis;
};
