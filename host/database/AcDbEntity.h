#pragma once
#include <string>

#include "host/HostApi.h"
#include "host/database/AcCmColor.h"
#include "host/database/AcCmTransparency.h"
#include "host/database/AcDbExtents.h"
#include "host/database/AcDbObject.h"

class AcGeMatrix3d;
class AcGePlane;

// Anything that can be drawn: it lives in a block record (its owner) on a
// layer, with a colour, a transparency and a visibility.  A resident entity
// on a locked layer cannot be opened for write, so it cannot be changed or
// erased until the layer is unlocked.
class HOST_API AcDbEntity : public AcDbObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbEntity);
    ~AcDbEntity() override;

    AcDbObjectId blockId() const { return ownerId(); }

    const wchar_t* layer() const { return m_layerName.c_str(); }
    AcDbObjectId layerId() const { return m_layerId; }
    // Resident: the layer must exist.  Free: the name is kept and resolved
    // when the entity is appended.
    Acad::ErrorStatus setLayer(const wchar_t* name);
    Acad::ErrorStatus setLayer(const AcDbObjectId& layer);
    AcCmColor color() const { return m_color; }
    int colorIndex() const { return m_color.colorIndex(); }
    Acad::ErrorStatus setColor(const AcCmColor& color);
    Acad::ErrorStatus setColorIndex(int index);
    AcCmTransparency transparency() const { return m_transparency; }
    Acad::ErrorStatus setTransparency(const AcCmTransparency& transparency);
    AcDb::Visibility visibility() const { return m_visibility; }
    Acad::ErrorStatus setVisibility(AcDb::Visibility visibility);
    // Layer, colour, transparency and visibility of the other entity.
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other);
    // The database's current layer and colour.
    void setDatabaseDefaults(AcDbDatabase* database = nullptr);
    // Display bookkeeping of the host; the stand-in draws nothing.
    void recordGraphicsModified(bool setModified = true) { (void)setModified; }

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m);
    // A free transformed copy.  The default clones and transforms; classes
    // whose kind changes under the matrix (a circle under a non-uniform
    // scale becomes an ellipse) override it.
    virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const;
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    // Free entities that together draw this one, appended to entities.
    // eNotApplicable when the entity has no simpler parts.
    virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const;
    // eNotApplicable for entities without a plane.
    virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;

protected:
    AcDbEntity() = default;
    AcDbEntity(const AcDbEntity&) = default;

    virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m);
    // Gives an explode or split product this entity's properties.
    void copyPropertiesTo(AcDbEntity& product) const;

    Acad::ErrorStatus subOpen(AcDb::OpenMode mode) const override;
    void subAddedToDatabase(AcDbDatabase* database) override;

private:
    std::wstring m_layerName;
    AcDbObjectId m_layerId;
    AcCmColor m_color;
    AcCmTransparency m_transparency;
    AcDb::Visibility m_visibility = AcDb::kVisible;
};
