/*
 * Grows an axis-aligned box point by point; set, addExt and transformBy all feed addPoint, which
 * handles the empty state.
 */
#include "host/database/AcDbExtents.h"

#include <algorithm>

#include "host/geometry/AcGeMatrix3d.h"

AcDbExtents::AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint)
{
    set(minPoint, maxPoint);
}

// The corners may come in any order: (5,0,0) and (1,2,0) give (1,0,0) to (5,2,0).
void AcDbExtents::set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint)
{
    m_empty = true;
    addPoint(minPoint);
    addPoint(maxPoint);
}

void AcDbExtents::addPoint(const AcGePoint3d& point)
{
    if (m_empty) {
        m_min = m_max = point;
        m_empty = false;
        return;
    }
    m_min.set(std::min(m_min.x, point.x), std::min(m_min.y, point.y), std::min(m_min.z, point.z));
    m_max.set(std::max(m_max.x, point.x), std::max(m_max.y, point.y), std::max(m_max.z, point.z));
}

void AcDbExtents::addExt(const AcDbExtents& other)
{
    if (other.m_empty)
        return;
    addPoint(other.m_min);
    addPoint(other.m_max);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& m)
{
    if (m_empty)
        return;
    // Copied because addPoint overwrites both members while the old corners are still needed.
    const AcGePoint3d lo = m_min;
    const AcGePoint3d hi = m_max;
    m_empty = true;
    // Each bit of corner picks an axis end: 5 takes hi.x, lo.y, hi.z.
    for (int corner = 0; corner < 8; ++corner)
        addPoint(m * AcGePoint3d(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z));
}
