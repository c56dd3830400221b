/*
 * Stores a hatch as loops of 2D vertices in the plane given by a normal and an elevation, with one
 * bulge per vertex. Changing the normal or elevation leaves the 2D coordinates alone, so the loops
 * move in space with their plane. Extents are measured by rebuilding each loop as a polyline, and
 * a transform carries the vertices through world space into the new plane.
 */
#include "host/database/AcDbHatch.h"

#include <cmath>

#include "host/database/AcDbPolyline.h"
#include "host/database/DbGeom.h"
#include "host/database/DbText.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbHatch, AcDbEntity)

Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType type, const wchar_t* name)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (name == nullptr || *name == L'\0')
        return Acad::eInvalidInput;
    m_patternType = type;
    m_patternName = name;
    return Acad::eOk;
}

bool AcDbHatch::isSolidFill() const
{
    return DbText::equalNoCase(m_patternName, L"SOLID");
}

Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle style)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_style = style;
    return es;
}

Acad::ErrorStatus AcDbHatch::setAssociative(bool associative)
{
    // Associative hatches follow their boundary objects; the stand-in keeps
    // no such links, so it refuses rather than pretend.
    if (associative)
        return Acad::eNotImplemented;
    // Switching associativity off changes nothing, but still reports a hatch that is not open for
    // write.
    return assertWriteEnabled();
}

Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

Acad::ErrorStatus AcDbHatch::setElevation(double elevation)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_elevation = elevation;
    return es;
}

Acad::ErrorStatus AcDbHatch::appendLoop(int loopType, const AcGePoint2dArray& vertices, const AcGeDoubleArray& bulges)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (vertices.isEmpty() || (!bulges.isEmpty() && bulges.length() != vertices.length()))
        return Acad::eInvalidInput;
    Loop loop{loopType, std::vector<AcGePoint2d>(vertices.begin(), vertices.end()), {}};
    // Missing bulges become zeros, for example four for a square, so bulges always matches
    // vertices in length. getGeomExtents indexes both with the same i and relies on this.
    loop.bulges = bulges.isEmpty() ? std::vector<double>(loop.vertices.size(), 0.0)
                                   : std::vector<double>(bulges.begin(), bulges.end());
    m_loops.push_back(std::move(loop));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getLoopAt(int index, int& loopType, AcGePoint2dArray& vertices,
                                       AcGeDoubleArray& bulges) const
{
    // On a bad index the output arguments are left untouched; otherwise the arrays are emptied
    // before being filled.
    if (index < 0 || index >= numLoops())
        return Acad::eInvalidIndex;
    const Loop& loop = m_loops[static_cast<std::size_t>(index)];
    loopType = loop.type;
    vertices.removeAll();
    bulges.removeAll();
    for (const AcGePoint2d& p : loop.vertices)
        vertices.append(p);
    for (double b : loop.bulges)
        bulges.append(b);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::removeLoopAt(int index)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (index < 0 || index >= numLoops())
        return Acad::eInvalidIndex;
    // Later loops move down by one, so indices held by a caller past this one no longer fit.
    // Removing loop 0 makes the next loop the outline.
    m_loops.erase(m_loops.begin() + index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::evaluateHatch(bool)
{
    return m_loops.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& extents) const
{
    if (m_loops.empty())
        return Acad::eDegenerateGeometry;
    // Each loop measured as the closed polyline it describes.
    extents = AcDbExtents();
    for (const Loop& loop : m_loops) {
        // Vertices alone would not do, since an arc can reach past them: a bulge of 1 between
        // (0,0) and (2,0) is a half circle that stands 1 away from the chord.
        AcDbPolyline outline;
        outline.setNormal(m_normal);
        outline.setElevation(m_elevation);
        for (std::size_t i = 0; i < loop.vertices.size(); ++i)
            outline.addVertexAt(static_cast<unsigned int>(i), loop.vertices[i], loop.bulges[i]);
        outline.setClosed(true);
        AcDbExtents part;
        // A loop whose extents cannot be found is skipped, and the others still count.
        if (outline.getGeomExtents(part) == Acad::eOk)
            extents.addExt(part);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(DbGeom::ocsToWorld(m_normal, AcGePoint3d(0.0, 0.0, m_elevation)), m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbHatch::subTransformBy(const AcGeMatrix3d& m)
{
    double scale = 0.0;
    // A non-uniform scale turns a circular arc into an elliptical one, which a bulge cannot
    // express. Straight edges stay straight under any affine matrix, so only a non-zero bulge
    // refuses, and it does so before anything is changed.
    if (!DbGeom::isUniformScale(m, scale))
        for (const Loop& loop : m_loops)
            for (double b : loop.bulges)
                if (b != 0.0)
                    return Acad::eCannotScaleNonUniformly;
    const AcGeVector3d normal = DbGeom::transformNormal(m, m_normal);
    double elevation = m_elevation;
    for (Loop& loop : m_loops) {
        for (AcGePoint2d& p : loop.vertices) {
            // Uses the old normal and elevation, so both members must keep their values until
            // every vertex is done.
            const AcGePoint3d world = DbGeom::ocsToWorld(m_normal, AcGePoint3d(p.x, p.y, m_elevation));
            const AcGePoint3d local = DbGeom::worldToOcs(normal, m * world);
            p.set(local.x, local.y);
            // The vertices share one plane, so each gives the same z and the last may stand for
            // all. Moving a hatch at elevation 2 with normal Z by (0,0,5) gives 7 and leaves x and
            // y as they were.
            elevation = local.z;
        }
    }
    m_normal = normal;
    m_elevation = elevation;
    return Acad::eOk;
}
