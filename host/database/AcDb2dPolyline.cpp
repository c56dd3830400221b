/*
 * Appends and reads vertices of a polyline that stores 2D points in the plane of its normal. World
 * positions pass through worldToOcs on the way in and toWorld on the way out, while the Ocs
 * methods use the stored values directly.
 */
#include "host/database/AcDb2dPolyline.h"

#include "host/database/DbGeom.h"

HOST_RX_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve)

Acad::ErrorStatus AcDb2dPolyline::appendVertex(const AcGePoint3d& position, double bulge, double startWidth,
                                               double endWidth)
{
    const AcGePoint3d local = DbGeom::worldToOcs(m_normal, position);
    return appendOcsVertex(AcGePoint2d(local.x, local.y), bulge, startWidth, endWidth);
}

Acad::ErrorStatus AcDb2dPolyline::appendOcsVertex(const AcGePoint2d& point, double bulge, double startWidth,
                                                  double endWidth)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // Inserting at numVerts() places the vertex after the last one.
    insertVertex(numVerts(), point, bulge, startWidth, endWidth);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getVertexAt(int index, AcGePoint3d& position, double& bulge) const
{
    // Must come before the casts below, which would turn a negative index into a huge one.
    if (!validIndex(index))
        return Acad::eInvalidIndex;
    position = toWorld(m_points[static_cast<std::size_t>(index)]);
    bulge = m_bulges[static_cast<std::size_t>(index)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getOcsVertexAt(int index, AcGePoint2d& point) const
{
    if (!validIndex(index))
        return Acad::eInvalidIndex;
    point = m_points[static_cast<std::size_t>(index)];
    return Acad::eOk;
}
