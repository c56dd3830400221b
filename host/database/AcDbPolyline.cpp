/*
 * Keeps the vertices of a lightweight polyline in four parallel arrays, for points, bulges, start
 * widths and end widths, which must stay equally long because one index reads them all. Methods
 * that edit by index check write access first and the index next, so a refused call changes
 * nothing. A negative width is stored as a marker and replaced by the constant width only when
 * getWidthsAt reads it; getConstantWidth relies on that.
 */
#include "host/database/AcDbPolyline.h"

#include <cmath>

HOST_RX_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve)

AcDbPolyline::AcDbPolyline(unsigned int numVerts)
{
    // Capacity only: the size stays 0, so the first vertex still has to be added at index 0.
    m_points.reserve(numVerts);
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // An index equal to the count is allowed and appends: with 3 vertices, 3 adds at the end and 4
    // is refused.
    if (index > static_cast<unsigned int>(numVerts()))
        return Acad::eInvalidIndex;
    insertVertex(static_cast<int>(index), point, bulge, startWidth, endWidth);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!validIndex(static_cast<int>(index)))
        return Acad::eInvalidIndex;
    const long at = static_cast<long>(index);
    // All four arrays lose the same position; leaving one out would pair later points with their
    // neighbours' bulges or widths.
    m_points.erase(m_points.begin() + at);
    m_bulges.erase(m_bulges.begin() + at);
    m_startWidths.erase(m_startWidths.begin() + at);
    m_endWidths.erase(m_endWidths.begin() + at);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const
{
    if (!validIndex(static_cast<int>(index)))
        return Acad::eInvalidIndex;
    point = m_points[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const
{
    if (!validIndex(static_cast<int>(index)))
        return Acad::eInvalidIndex;
    point = toWorld(m_points[index]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!validIndex(static_cast<int>(index)))
        return Acad::eInvalidIndex;
    m_points[index] = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
    if (!validIndex(static_cast<int>(index)))
        return Acad::eInvalidIndex;
    // Each side falls back by itself: a stored start of 2 and end of -1 with a constant width of 5
    // give 2 and 5.
    startWidth = m_startWidths[index] < 0.0 ? m_constantWidth : m_startWidths[index];
    endWidth = m_endWidths[index] < 0.0 ? m_constantWidth : m_endWidths[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!validIndex(static_cast<int>(index)))
        return Acad::eInvalidIndex;
    // Stored unresolved, so a negative value puts that side back on the constant width.
    m_startWidths[index] = startWidth;
    m_endWidths[index] = endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const
{
    // Stands as the answer for a polyline without vertices, where the loop never runs.
    double common = m_constantWidth;
    for (unsigned int i = 0; i < static_cast<unsigned int>(numVerts()); ++i) {
        double start = 0.0;
        double end = 0.0;
        getWidthsAt(i, start, end);
        // The first vertex sets the reference, since all vertices may carry the same explicit
        // width: with a constant width of 0 and every width 3, the result is 3.
        if (i == 0)
            common = start;
        if (start != common || end != common)
            return Acad::eNotApplicable;
    }
    width = common;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width)
{
    // A negative width would be taken for the marker, and NaN would slip past the sign test alone.
    if (!std::isfinite(width) || width < 0.0)
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    m_constantWidth = width;
    // Drops every explicit width, so that the new value holds for the whole polyline.
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_startWidths[i] = m_endWidths[i] = -1.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::reset(bool reuse, unsigned int numVerts)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // Never adds vertices: of 5, a request for 3 keeps the first 3 and a request for 8 keeps all
    // 5.
    const std::size_t keep = reuse ? std::min<std::size_t>(numVerts, m_points.size()) : 0;
    m_points.resize(keep);
    m_bulges.resize(keep);
    m_startWidths.resize(keep);
    m_endWidths.resize(keep);
    return Acad::eOk;
}
