#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGePoint3d.h"

class AcGeMatrix3d;

// An axis-aligned box in space.  Default-constructed it is empty; the first
// addPoint() makes it that point.
class HOST_API AcDbExtents
{
public:
    AcDbExtents() = default;
    AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);

    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    bool isEmpty() const { return m_empty; }
    void set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);
    void addPoint(const AcGePoint3d& point);
    void addExt(const AcDbExtents& other);
    // The box of the transformed corners.
    void transformBy(const AcGeMatrix3d& m);

private:
    AcGePoint3d m_min;
    AcGePoint3d m_max;
    bool m_empty = true;
};
