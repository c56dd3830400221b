#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGePoint2d.h"

// An axis-aligned box in the plane.  Default-constructed it is empty and
// the first extend() makes it the point.
class HOST_API AcGeBoundBlock2d
{
public:
    AcGeBoundBlock2d() = default;
    AcGeBoundBlock2d(const AcGePoint2d& p1, const AcGePoint2d& p2);

    AcGeBoundBlock2d& set(const AcGePoint2d& p1, const AcGePoint2d& p2);
    AcGeBoundBlock2d& extend(const AcGePoint2d& p);
    // Grows every side by margin.
    AcGeBoundBlock2d& swell(double margin);
    void getMinMaxPoints(AcGePoint2d& minPoint, AcGePoint2d& maxPoint) const;
    AcGePoint2d minPoint() const { return m_min; }
    AcGePoint2d maxPoint() const { return m_max; }
    bool isEmpty() const { return m_empty; }
    bool isBox() const { return true; }
    bool contains(const AcGePoint2d& p) const;
    bool isDisjoint(const AcGeBoundBlock2d& other) const;

private:
    AcGePoint2d m_min;
    AcGePoint2d m_max;
    bool m_empty = true;
};
