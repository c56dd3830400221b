/*
 * Evaluates, cuts, projects and explodes a chain of straight segments held as a vertex list and a
 * closed flag. The parameter methods rest on numSegments(), which sets the range, and on vertex(),
 * whose wrapping index supplies the closing segment. The whole part of a parameter picks the
 * segment and the fraction the place on it. Projection, explosion and cutting build new objects
 * and leave this one unchanged.
 */
#include "host/database/AcDb3dPolyline.h"

#include <algorithm>
#include <cmath>

#include "host/database/AcDbLine.h"
#include "host/database/DbGeom.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve)

Acad::ErrorStatus AcDb3dPolyline::appendVertex(const AcGePoint3d& position)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_points.push_back(position);
    return es;
}

Acad::ErrorStatus AcDb3dPolyline::getVertexAt(int index, AcGePoint3d& position) const
{
    if (index < 0 || index >= numVerts())
        return Acad::eInvalidIndex;
    position = m_points[static_cast<std::size_t>(index)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::setClosed(bool closed)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_closed = closed;
    return es;
}

int AcDb3dPolyline::numSegments() const
{
    // Closing adds the segment from the last vertex back to the first: 4 vertices give 3 segments
    // open and 4 closed.
    const int n = numVerts();
    return n < 2 ? 0 : (m_closed ? n : n - 1);
}

Acad::ErrorStatus AcDb3dPolyline::getStartParam(double& param) const
{
    param = 0.0;
    return m_points.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndParam(double& param) const
{
    param = numSegments();
    return m_points.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const
{
    if (m_points.empty() || !paramInRange(param))
        return Acad::eInvalidInput;
    // A lone vertex has no segment to interpolate; without this branch the index below would come
    // out as -1.
    if (numSegments() == 0) {
        point = m_points.front();
        return Acad::eOk;
    }
    // The end parameter has no segment of its own: with 3 segments, 3.0 is pulled back to segment
    // 2 and f becomes 1.0, that segment's end point.
    const int i = std::min(std::max(static_cast<int>(std::floor(param)), 0), numSegments() - 1);
    const double f = std::min(std::max(param - i, 0.0), 1.0);
    point = vertex(i) + (vertex(i + 1) - vertex(i)) * f;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    if (numSegments() == 0 || !paramInRange(param))
        return Acad::eInvalidInput;
    // At an inner vertex the segment starting there gives the direction; at the end parameter the
    // last one does. The vector spans the whole segment because the parameter grows by 1 along it.
    const int i = std::min(std::max(static_cast<int>(std::floor(param)), 0), numSegments() - 1);
    deriv = vertex(i + 1) - vertex(i);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const
{
    if (m_points.empty() || !paramInRange(param))
        return Acad::eInvalidInput;
    dist = 0.0;
    // Segments before param count in full and the one holding it in part: with lengths 3, 4 and 5,
    // param 1.5 gives 3 + 4 * 0.5 = 5.
    for (int i = 0; i < numSegments() && i < param; ++i)
        dist += vertex(i).distanceTo(vertex(i + 1)) * std::min(1.0, param - i);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    if (m_points.empty())
        return Acad::eDegenerateGeometry;
    auto* poly = new AcDb3dPolyline;
    // Projecting the vertices is enough, as straight segments stay straight. Vertices that fall
    // together are kept, so vertex indices still match the source.
    for (const AcGePoint3d& p : m_points)
        poly->m_points.push_back(plane.closestPointTo(p));
    poly->m_closed = m_closed;
    copyPropertiesTo(*poly);
    projected = poly;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entities) const
{
    if (numSegments() == 0)
        return Acad::eNotApplicable;
    for (int i = 0; i < numSegments(); ++i) {
        auto* line = new AcDbLine(vertex(i), vertex(i + 1));
        copyPropertiesTo(*line);
        entities.append(line);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const
{
    if (m_points.empty())
        return Acad::eDegenerateGeometry;
    extents = AcDbExtents();
    for (const AcGePoint3d& p : m_points)
        extents.addPoint(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    if (m_points.empty())
        return Acad::eDegenerateGeometry;
    const AcGePoint3d& origin = m_points.front();
    // The farthest vertex from the first gives the base direction, and the largest cross product
    // with it the normal; short or nearly parallel vectors would make the normal sensitive to
    // rounding.
    AcGeVector3d far(0.0, 0.0, 0.0);
    for (const AcGePoint3d& p : m_points)
        if ((p - origin).length() > far.length())
            far = p - origin;
    AcGeVector3d normal(0.0, 0.0, 0.0);
    for (const AcGePoint3d& p : m_points)
        if (far.crossProduct(p - origin).length() > normal.length())
            normal = far.crossProduct(p - origin);
    const double size = far.length();
    // A cross product grows with the square of the size, so the bound does too and the test judges
    // shape, not scale. Coinciding vertices give 0 > 0, which fails, and so count as linear. Many
    // planes hold a line, so a plane with normal Z through the first vertex is returned, which
    // need not contain the line.
    if (!(normal.length() > 1e-9 * size * size)) {
        planarity = AcDb::kLinear;
        plane.set(origin, AcGeVector3d::kZAxis);
        return Acad::eOk;
    }
    normal = DbGeom::unitNormal(normal);
    // The allowed distance grows with the polyline, about 1e-6 at size 1000, and the added 1 keeps
    // it from vanishing for tiny ones. A non-planar result leaves plane as the caller passed it.
    for (const AcGePoint3d& p : m_points)
        if (std::fabs((p - origin).dotProduct(normal)) > 1e-9 * (size + 1.0)) {
            planarity = AcDb::kNonPlanar;
            return Acad::eOk;
        }
    // The sign of the normal depends on the vertex order; turning it upward gives a polyline in
    // the XY plane +Z either way.
    plane.set(origin, normal.z < 0.0 ? -normal : normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::subTransformBy(const AcGeMatrix3d& m)
{
    for (AcGePoint3d& p : m_points)
        p = m * p;
    return Acad::eOk;
}

std::vector<double> AcDb3dPolyline::spanParams() const
{
    std::vector<double> out;
    // Three segments give 0, 1, 2, 3. Without segments the result is 0, 0, so there are always at
    // least two entries.
    for (int i = 0; i <= numSegments(); ++i)
        out.push_back(i);
    if (out.size() < 2)
        out.push_back(0.0);
    return out;
}

AcDbCurve* AcDb3dPolyline::makePiece(double from, double to) const
{
    auto* piece = new AcDb3dPolyline;
    AcGePoint3d p;
    getPointAtParam(from, p);
    piece->m_points.push_back(p);
    // Going from 0.5 to 2.5 keeps vertices 1 and 2 between the two cut points. Starting above
    // floor(from) and stopping before to avoids storing a vertex twice when a cut falls on it. The
    // piece is open, even when cut from a closed polyline.
    for (int i = static_cast<int>(std::floor(from)) + 1; i < to; ++i)
        piece->m_points.push_back(vertex(i));
    getPointAtParam(to, p);
    piece->m_points.push_back(p);
    return piece;
}
