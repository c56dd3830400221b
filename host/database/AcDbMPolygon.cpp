/*
 * Passes geometry work to an embedded hatch and adds the entity's own write check and properties.
 * Exploding reads the loops back from that hatch and builds a closed polyline from each.
 */
#include "host/database/AcDbMPolygon.h"

#include "host/database/AcDbPolyline.h"

HOST_RX_DEFINE_MEMBERS(AcDbMPolygon, AcDbEntity)

Acad::ErrorStatus AcDbMPolygon::appendLoop(const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    // The embedded hatch is not the resident object, so write access has to be checked on this
    // entity first.
    return es != Acad::eOk ? es : m_hatch.appendLoop(AcDbHatch::kDefault, vertices, bulges);
}

Acad::ErrorStatus AcDbMPolygon::explode(AcDbVoidPtrArray& entities) const
{
    if (m_hatch.numLoops() == 0)
        return Acad::eNotApplicable;
    for (int i = 0; i < m_hatch.numLoops(); ++i) {
        int type = 0;
        AcGePoint2dArray vertices;
        AcGeDoubleArray bulges;
        m_hatch.getLoopAt(i, type, vertices, bulges);
        // The array receives raw pointers, so the caller takes over the new polylines.
        auto* outline = new AcDbPolyline;
        outline->setNormal(m_hatch.normal());
        outline->setElevation(m_hatch.elevation());
        // Bulges are read by vertex index, so a loop needs a bulge for each of its vertices.
        for (int k = 0; k < vertices.length(); ++k)
            outline->addVertexAt(static_cast<unsigned int>(k), vertices[k], bulges[k]);
        outline->setClosed(true);
        copyPropertiesTo(*outline);
        entities.append(outline);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMPolygon::getGeomExtents(AcDbExtents& extents) const
{
    return m_hatch.getGeomExtents(extents);
}

Acad::ErrorStatus AcDbMPolygon::subTransformBy(const AcGeMatrix3d& m)
{
    return m_hatch.transformBy(m);
}
