/*
 * Edits, measures and transforms a point entity, whose state is a position and a normal; the
 * setters change it only once write access is granted.
 */
#include "host/database/AcDbPoint.h"

#include "host/database/DbGeom.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbPoint, AcDbEntity)

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& position)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_position = position;
    return es;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const
{
    // Both corners are the same point, so the box has no size but is still a result.
    extents.set(m_position, m_position);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_position, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subTransformBy(const AcGeMatrix3d& m)
{
    m_position = m * m_position;
    // A direction must not pick up the matrix's translation as the position does, so it has its
    // own helper.
    m_normal = DbGeom::transformNormal(m, m_normal);
    return Acad::eOk;
}
