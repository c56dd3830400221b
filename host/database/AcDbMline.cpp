/*
 * Turns a chain of vertices and a list of offsets into parallel lines. Exploding first computes
 * one miter vector per vertex, then scales it by each offset to place the line ends, so
 * neighbouring segments meet at shared corners. The extents are found by exploding into temporary
 * lines, so they match the exploded figure. Setters and transforms change only the chain, offsets,
 * normal and closed flag.
 */
#include "host/database/AcDbMline.h"

#include <cmath>

#include "host/database/AcDbLine.h"
#include "host/database/DbGeom.h"
#include "host/geometry/AcGeMatrix3d.h"

HOST_RX_DEFINE_MEMBERS(AcDbMline, AcDbEntity)

Acad::ErrorStatus AcDbMline::appendSeg(const AcGePoint3d& vertex)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_vertices.push_back(vertex);
    return es;
}

Acad::ErrorStatus AcDbMline::setOffsets(const std::vector<double>& offsets)
{
    // At least one offset is required; otherwise exploding would succeed without producing a line.
    if (offsets.empty())
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_offsets = offsets;
    return es;
}

Acad::ErrorStatus AcDbMline::setClosedMline(bool closed)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_closed = closed;
    return es;
}

Acad::ErrorStatus AcDbMline::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

Acad::ErrorStatus AcDbMline::explode(AcDbVoidPtrArray& entities) const
{
    const std::size_t n = m_vertices.size();
    if (n < 2)
        return Acad::eNotApplicable;
    // A closed chain has one more segment, from the last vertex to the first: four vertices give
    // four segments instead of three.
    const std::size_t segments = m_closed ? n : n - 1;
    // Each vertex is offset along the bisector of its two segments, scaled
    // so that the element lines stay parallel to the segments (the miter).
    const auto direction = [&](std::size_t i) {
        return DbGeom::unitNormal(m_vertices[(i + 1) % n] - m_vertices[i]);
    };
    std::vector<AcGeVector3d> miters(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasBefore = m_closed || i > 0;
        const bool hasAfter = m_closed || i + 1 < n;
        // The last vertex of an open chain has no following segment and reuses the previous one.
        // With at least two vertices, i - 1 is valid there.
        const AcGeVector3d after = hasAfter ? direction(i) : direction(i - 1);
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i =
        // 0.
        const AcGeVector3d before = hasBefore ? direction((i + n - 1) % n) : after;
        const AcGeVector3d leftAfter = m_normal.crossProduct(after);
        const AcGeVector3d leftBefore = m_normal.crossProduct(before);
        AcGeVector3d miter = DbGeom::unitNormal(leftAfter + leftBefore);
        const double cosine = miter.dotProduct(leftAfter);
        // Dividing by the cosine lengthens the miter at corners. Turning from +X to +Y with a Z
        // normal gives (-1,1,0), so offset 0.5 moves the corner by (-0.5,0.5,0), half a unit from
        // both segments. Where the chain doubles back, the cosine nears zero and the plain left
        // direction is used to avoid a huge spike.
        miters[i] = std::fabs(cosine) > 1e-6 ? miter / cosine : leftAfter;
    }
    // Lines come out grouped by offset: two offsets over three segments give six lines, the first
    // three from the first offset.
    for (double offset : m_offsets) {
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t j = (i + 1) % n;
            auto* line = new AcDbLine(m_vertices[i] + miters[i] * offset, m_vertices[j] + miters[j] * offset);
            line->setNormal(m_normal);
            copyPropertiesTo(*line);
            entities.append(line);
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::getGeomExtents(AcDbExtents& extents) const
{
    AcDbVoidPtrArray lines;
    extents = AcDbExtents();
    // A failed explode has appended nothing, so returning here leaves no lines to delete. The
    // extents have already been reset.
    if (explode(lines) != Acad::eOk)
        return Acad::eDegenerateGeometry;
    for (void* item : lines) {
        // The cast from void* is valid because explode appends exactly AcDbLine pointers; both
        // must change together.
        auto* line = static_cast<AcDbLine*>(item);
        extents.addPoint(line->startPoint());
        extents.addPoint(line->endPoint());
        delete line;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::subTransformBy(const AcGeMatrix3d& m)
{
    double scale = 0.0;
    // Tested before anything is changed, so a refused transform leaves the figure intact. One
    // offset per line cannot describe spacing that differs by direction.
    if (!DbGeom::isUniformScale(m, scale))
        return Acad::eCannotScaleNonUniformly;
    for (AcGePoint3d& p : m_vertices)
        p = m * p;
    for (double& offset : m_offsets)
        offset *= scale;
    // The offsets stay on the same side of the chain, so a mirror turns the
    // normal with the figure.
    m_normal = DbGeom::transformNormal(m, m_normal);
    return Acad::eOk;
}
