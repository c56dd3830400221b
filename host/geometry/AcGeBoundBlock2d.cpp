/*
 * Keeps a box as two corners that count only while the empty flag is off. Setting it restarts from
 * empty and extends by both points, so corners given in any order come out sorted: (3, 1) and (0,
 * 4) give (0, 1) to (3, 4).
 */
#include "host/geometry/AcGeBoundBlock2d.h"

#include <algorithm>

AcGeBoundBlock2d::AcGeBoundBlock2d(const AcGePoint2d& p1, const AcGePoint2d& p2)
{
    set(p1, p2);
}

AcGeBoundBlock2d& AcGeBoundBlock2d::set(const AcGePoint2d& p1, const AcGePoint2d& p2)
{
    m_empty = true;
    extend(p1);
    return extend(p2);
}

AcGeBoundBlock2d& AcGeBoundBlock2d::extend(const AcGePoint2d& p)
{
    if (m_empty)
    {
        m_min = p;
        m_max = p;
        m_empty = false;
        return *this;
    }
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y));
    return *this;
}

AcGeBoundBlock2d& AcGeBoundBlock2d::swell(double margin)
{
    if (!m_empty)
    {
        m_min -= AcGeVector2d(margin, margin);
        m_max += AcGeVector2d(margin, margin);
    }
    return *this;
}

void AcGeBoundBlock2d::getMinMaxPoints(AcGePoint2d& minPoint, AcGePoint2d& maxPoint) const
{
    minPoint = m_min;
    maxPoint = m_max;
}

bool AcGeBoundBlock2d::contains(const AcGePoint2d& p) const
{
    return !m_empty && p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y;
}

bool AcGeBoundBlock2d::isDisjoint(const AcGeBoundBlock2d& other) const
{
    if (m_empty || other.m_empty)
        return true;
    // The comparisons are strict, so boxes that only touch, such as 0 to 1 and 1 to 2 in x, are
    // not disjoint.
    return other.m_min.x > m_max.x || other.m_max.x < m_min.x || other.m_min.y > m_max.y ||
           other.m_max.y < m_min.y;
}
