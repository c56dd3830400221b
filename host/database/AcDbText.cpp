/*
 * Holds one line of text as a position, height, width factor and rotation in the plane of its
 * normal, and derives extents and transforms from them. Most setters come from one macro that
 * checks the value, then write access, and then stores.
 */
#include "host/database/AcDbText.h"

#include <cmath>

#include "host/database/DbGeom.h"
#include "host/database/DbTextMetrics.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbText, AcDbEntity)

AcDbText::AcDbText(const AcGePoint3d& position, const wchar_t* text, const AcDbObjectId& style, double height,
                   double rotation)
    : m_position(position), m_alignment(position), m_text(text != nullptr ? text : L""),
      m_height(height > 0.0 ? height : 2.5), m_rotation(rotation), m_style(style)
{
}

// GUARD is pasted into the function body and has to use the parameter's name, value. It runs
// before assertWriteEnabled, so a bad value gives eInvalidInput even when the text is not open for
// write.
#define HOST_TEXT_SETTER(NAME, MEMBER, TYPE, GUARD)            \
    Acad::ErrorStatus AcDbText::NAME(TYPE value)              \
    {                                                          \
        if (!(GUARD))                                          \
            return Acad::eInvalidInput;                        \
        const Acad::ErrorStatus es = assertWriteEnabled();     \
        if (es == Acad::eOk)                                   \
            MEMBER = value;                                    \
        return es;                                             \
    }

HOST_TEXT_SETTER(setPosition, m_position, const AcGePoint3d&, true)
HOST_TEXT_SETTER(setAlignmentPoint, m_alignment, const AcGePoint3d&, true)
HOST_TEXT_SETTER(setHeight, m_height, double, value > 0.0 && std::isfinite(value))
HOST_TEXT_SETTER(setWidthFactor, m_widthFactor, double, value > 0.0 && std::isfinite(value))
HOST_TEXT_SETTER(setRotation, m_rotation, double, std::isfinite(value))
HOST_TEXT_SETTER(setTextStyle, m_style, const AcDbObjectId&, true)
HOST_TEXT_SETTER(setHorizontalMode, m_horizontalMode, int, value >= 0 && value <= 5)
HOST_TEXT_SETTER(setVerticalMode, m_verticalMode, int, value >= 0 && value <= 3)

Acad::ErrorStatus AcDbText::setTextString(const wchar_t* text)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_text = text != nullptr ? text : L"";
    return es;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const
{
    // Rotation and normal give the writing direction, and up follows as normal x along: (0, 0, 1)
    // x (1, 0, 0) = (0, 1, 0).
    const AcGeVector3d along = DbGeom::ocsDirection(m_normal, m_rotation);
    const AcGeVector3d up = m_normal.crossProduct(along);
    const double width = DbTextMetrics::lineWidth(m_text, m_height, m_widthFactor);
    extents = AcDbExtents();
    extents.addPoint(m_position);
    extents.addPoint(m_position + along * width);
    extents.addPoint(m_position + up * m_height);
    extents.addPoint(m_position + along * width + up * m_height);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    plane.set(m_position, m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

// Measures how far the writing and up directions are stretched. With factors 3 along and 2 up, the
// height doubles and the width factor grows by 3 / 2 = 1.5, so their product grows by 3. A mirror
// turns the normal over.
Acad::ErrorStatus AcDbText::subTransformBy(const AcGeMatrix3d& m)
{
    const AcGeVector3d dir = DbGeom::ocsDirection(m_normal, m_rotation);
    const AcGeVector3d along = m * dir;
    // Needs the old normal, so it comes before m_normal is replaced; the new rotation in turn is
    // measured against the new normal.
    const AcGeVector3d up = m * m_normal.crossProduct(dir);
    const AcGeVector3d normal = DbGeom::unitNormal(along.crossProduct(up));
    m_position = m * m_position;
    m_alignment = m * m_alignment;
    m_height *= up.length();
    // A direction squeezed to nothing would give a width factor of zero or a division by zero, so
    // the old factor is kept.
    if (along.length() > 0.0 && up.length() > 0.0)
        m_widthFactor *= along.length() / up.length();
    m_normal = normal;
    m_rotation = DbGeom::ocsAngle(normal, along);
    return Acad::eOk;
}
