/*
 * Measures and places a block of text from its contents, height, attachment, rotation and normal.
 * The contents are split into plain lines again on each query, and width and height come from
 * those lines. The extents combine these sizes with the attachment to find the box's corners. The
 * macro setters validate the value before checking write access, so a bad value gives
 * eInvalidInput even on an object not open for write.
 */
#include "host/database/AcDbMText.h"

#include <algorithm>
#include <cmath>

#include "host/database/DbGeom.h"
#include "host/database/DbTextMetrics.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbMText, AcDbEntity)

#define HOST_MTEXT_SETTER(NAME, MEMBER, TYPE, GUARD)           \
    Acad::ErrorStatus AcDbMText::NAME(TYPE value)             \
    {                                                          \
        if (!(GUARD))                                          \
            return Acad::eInvalidInput;                        \
        const Acad::ErrorStatus es = assertWriteEnabled();     \
        if (es == Acad::eOk)                                   \
            MEMBER = value;                                    \
        return es;                                             \
    }

HOST_MTEXT_SETTER(setLocation, m_location, const AcGePoint3d&, true)
HOST_MTEXT_SETTER(setTextHeight, m_height, double, value > 0.0 && std::isfinite(value))
HOST_MTEXT_SETTER(setWidth, m_width, double, value >= 0.0 && std::isfinite(value))
HOST_MTEXT_SETTER(setAttachment, m_attachment, AcDb::AttachmentPoint, value >= AcDb::kTopLeft && value <= AcDb::kBottomRight)
HOST_MTEXT_SETTER(setRotation, m_rotation, double, std::isfinite(value))
HOST_MTEXT_SETTER(setTextStyle, m_style, const AcDbObjectId&, true)

Acad::ErrorStatus AcDbMText::setContents(const wchar_t* contents)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    // Null is stored as empty text, because assigning a null pointer to a std::wstring is
    // undefined.
    if (es == Acad::eOk)
        m_contents = contents != nullptr ? contents : L"";
    return es;
}

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

std::wstring AcDbMText::text() const
{
    std::wstring out;
    for (const std::wstring& line : DbTextMetrics::plainLines(m_contents))
        out += line + L"\n";
    // Drops the line feed after the last line. This relies on plainLines returning at least one
    // line, even for empty contents, since pop_back needs a non-empty string.
    out.pop_back();
    return out;
}

// The widest line decides, and the set width plays no part. Starting from 0.0 keeps the result
// from being negative.
double AcDbMText::actualWidth() const
{
    double width = 0.0;
    for (const std::wstring& line : DbTextMetrics::plainLines(m_contents))
        width = std::max(width, DbTextMetrics::lineWidth(line, m_height));
    return width;
}

double AcDbMText::actualHeight() const
{
    const double lines = static_cast<double>(DbTextMetrics::plainLines(m_contents).size());
    // The first line counts its bare height and each further line adds one spacing step: three
    // lines at height 2 give 2 + 4 * kLineSpacing.
    return m_height * (1.0 + (lines - 1.0) * DbTextMetrics::kLineSpacing);
}

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const
{
    const AcGeVector3d along = DbGeom::ocsDirection(m_normal, m_rotation);
    // Perpendicular to the writing direction within the text's plane, so the box turns with the
    // rotation.
    const AcGeVector3d up = m_normal.crossProduct(along);
    const double w = actualWidth();
    const double h = actualHeight();
    // Attachment 1..9: column (left, centre, right) and row (top, middle,
    // bottom) of the location on the text's box.
    const int column = (static_cast<int>(m_attachment) - 1) % 3;
    const int row = (static_cast<int>(m_attachment) - 1) / 3;
    // Steps back from the location to the top left corner. Attachment 6 gives column 2 and row 1,
    // so a box 10 wide and 4 high starts 10 to the left of the location and 2 above it.
    const AcGePoint3d topLeft = m_location - along * (w * column / 2.0) + up * (h * row / 2.0);
    extents = AcDbExtents();
    // All four corners are needed: once the text is rotated, two opposite ones no longer span its
    // axis-aligned box.
    extents.addPoint(topLeft);
    extents.addPoint(topLeft + along * w);
    extents.addPoint(topLeft - up * h);
    extents.addPoint(topLeft + along * w - up * h);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_location, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& m)
{
    // The old directions must be taken before m_normal and m_rotation are overwritten below.
    const AcGeVector3d dir = DbGeom::ocsDirection(m_normal, m_rotation);
    const AcGeVector3d along = m * dir;
    const AcGeVector3d up = m * m_normal.crossProduct(dir);
    // Rebuilt from the transformed axes rather than mapped directly. Mirroring X for unrotated
    // text turns along into (-1,0,0) and leaves up at (0,1,0), so the normal becomes (0,0,-1) and
    // the text still covers the mirrored box.
    const AcGeVector3d normal = DbGeom::unitNormal(along.crossProduct(up));
    m_location = m * m_location;
    // Height scales with the up axis and width with the writing axis, so stretching only one
    // direction changes only its own size.
    m_height *= up.length();
    m_width *= along.length();
    m_normal = normal;
    // The angle is measured against the new normal, since the reference direction of the plane may
    // have changed with it.
    m_rotation = DbGeom::ocsAngle(normal, along);
    return Acad::eOk;
}
