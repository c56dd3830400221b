/*
 * Holds formatted text with the values that place it in space. Raw contents are kept, and plain
 * text and measured sizes are derived on request, so no cached size can fall out of step. The
 * setters report refusal through their status and then leave the field unchanged.
 */
#pragma once
#include <string>

#include "host/HostApi.h"
#include "host/database/AcDb.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGePoint3d.h"

// Multi-line text with format codes.  Its extents follow the stand-in's
// text metrics (lines are not wrapped at the width), placed by the
// attachment point at the location.
class HOST_API AcDbMText : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbMText);
    AcDbMText() = default;

    AcGePoint3d location() const { return m_location; }
    Acad::ErrorStatus setLocation(const AcGePoint3d& location);
    // Points into the stored string, so it must not be used after setContents, a later assignment
    // or the object's destruction.
    const wchar_t* contents() const { return m_contents.c_str(); }
    Acad::ErrorStatus setContents(const wchar_t* contents);
    // The contents without format codes, lines joined by line feeds.
    std::wstring text() const;
    double textHeight() const { return m_height; }
    Acad::ErrorStatus setTextHeight(double height);
    double width() const { return m_width; }
    Acad::ErrorStatus setWidth(double width);
    AcDb::AttachmentPoint attachment() const { return m_attachment; }
    Acad::ErrorStatus setAttachment(AcDb::AttachmentPoint attachment);
    double rotation() const { return m_rotation; }
    Acad::ErrorStatus setRotation(double rotation);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    AcDbObjectId textStyle() const { return m_style; }
    Acad::ErrorStatus setTextStyle(const AcDbObjectId& style);
    // Measured from the lines, unlike width(), which returns the value that was set.
    double actualWidth() const;
    double actualHeight() const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDbMText(*this); }

protected:
    AcDbMText(const AcDbMText&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    AcGePoint3d m_location;
    std::wstring m_contents;
    double m_height = 2.5;
    // Must be finite and not negative; zero is accepted, whereas the text height must be above
    // zero.
    double m_width = 0.0;
    AcDb::AttachmentPoint m_attachment = AcDb::kTopLeft;
    double m_rotation = 0.0;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    // Not consulted when measuring, so changing the style leaves the extents as they are.
    AcDbObjectId m_style;
};
