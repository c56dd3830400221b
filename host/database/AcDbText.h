/*
 * Declares a text entity whose setters return an error code and keep the old value when they
 * refuse. The extents are computed from the stored fields on each call, so no setter has to
 * refresh them.
 */
#pragma once
#include <string>

#include "host/HostApi.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGePoint3d.h"

// A single line of text.  Its extents start at the position (bottom-left,
// whatever the justification) and follow the stand-in's text metrics.
class HOST_API AcDbText : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbText);
    AcDbText() = default;
    // A height of 0 or less, as in the default, becomes 2.5. The alignment point starts out equal
    // to the position.
    AcDbText(const AcGePoint3d& position, const wchar_t* text, const AcDbObjectId& style = AcDbObjectId(),
             double height = 0.0, double rotation = 0.0);

    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGePoint3d alignmentPoint() const { return m_alignment; }
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
    // The pointer leads into m_text, so it holds only until the text is changed or destroyed.
    const wchar_t* textString() const { return m_text.c_str(); }
    Acad::ErrorStatus setTextString(const wchar_t* text);
    double height() const { return m_height; }
    Acad::ErrorStatus setHeight(double height);
    double widthFactor() const { return m_widthFactor; }
    Acad::ErrorStatus setWidthFactor(double factor);
    double rotation() const { return m_rotation; }
    Acad::ErrorStatus setRotation(double rotation);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    AcDbObjectId textStyle() const { return m_style; }
    Acad::ErrorStatus setTextStyle(const AcDbObjectId& style);
    int horizontalMode() const { return m_horizontalMode; }
    int verticalMode() const { return m_verticalMode; }
    // Accepts 0 to 5, and setVerticalMode 0 to 3; other values give eInvalidInput.
    Acad::ErrorStatus setHorizontalMode(int mode);
    Acad::ErrorStatus setVerticalMode(int mode);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDbText(*this); }

protected:
    AcDbText(const AcDbText&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    AcGePoint3d m_position;
    // Independent of m_position: setting one leaves the other where it is, while a transform moves
    // both.
    AcGePoint3d m_alignment;
    std::wstring m_text;
    double m_height = 2.5;
    double m_widthFactor = 1.0;
    // Measured in the plane across m_normal, so a transform works it out again from the new
    // normal.
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    AcDbObjectId m_style;
    int m_horizontalMode = 0;
    int m_verticalMode = 0;
};
