/*
 * Keeps the properties that drawable objects share and holds the layer name and layer id in step.
 * A free entity may carry just a name; subAddedToDatabase turns it into an id on appending, and
 * from then on subOpen uses that id to refuse writing while the layer is locked. Setters store a
 * value only once assertWriteEnabled has agreed. The geometry functions here are defaults that
 * answer eNotApplicable until a derived class overrides them.
 */
#include "host/database/AcDbEntity.h"
#include "host/database/AcDbObjectSlot.h"

#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

namespace
{
// Reads the record through its slot without opening it, so there is nothing to close. Erasure is
// not tested here; callers that care must ask the id.
const AcDbLayerTableRecord* LayerOf(const AcDbObjectId& id)
{
    return id.isValid() ? AcDbLayerTableRecord::cast(id.slot()->object) : nullptr;
}

// A null database or a layer table that will not open yields a null id, so callers need only one
// test.
AcDbObjectId FindLayer(AcDbDatabase* database, const std::wstring& name)
{
    AcDbObjectId id;
    AcDbLayerTable* table = nullptr;
    if (database != nullptr && database->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
        table->getAt(name.c_str(), id);
        table->close();
    }
    return id;
}
}

AcDbEntity::~AcDbEntity() = default;

Acad::ErrorStatus AcDbEntity::setLayer(const wchar_t* name)
{
    Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (name == nullptr || *name == L'\0')
        return Acad::eInvalidInput;
    if (isDatabaseResident()) {
        const AcDbObjectId id = FindLayer(database(), name);
        if (id.isNull())
            return Acad::eKeyNotFound;
        // The id overload stores both the id and the record's own spelling of the name.
        return setLayer(id);
    }
    m_layerName = name;
    // Without this the old id could still be live in the database the entity is appended to, and
    // subAddedToDatabase would prefer it to the new name.
    m_layerId.setNull();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLayer(const AcDbObjectId& layer)
{
    Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    const AcDbLayerTableRecord* record = LayerOf(layer);
    if (record == nullptr || layer.isErased())
        return Acad::eInvalidInput;
    // A free entity may take a layer of any database; if it is then appended to another one, the
    // name stored below finds the layer there.
    if (isDatabaseResident() && layer.database() != database())
        return Acad::eWrongDatabase;
    m_layerId = layer;
    m_layerName = record->getName();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_color = color;
    return es;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(int index)
{
    AcCmColor color;
    // The index is checked before write access, so a bad index gives eInvalidInput even on an
    // entity that is not open for write.
    if (!color.setColorIndex(index))
        return Acad::eInvalidInput;
    return setColor(color);
}

Acad::ErrorStatus AcDbEntity::setTransparency(const AcCmTransparency& transparency)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_transparency = transparency;
    return es;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_visibility = visibility;
    return es;
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other)
{
    if (other == nullptr)
        return Acad::eNullPtr;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    other->copyPropertiesTo(*this);
    return Acad::eOk;
}

// Writes the product's fields directly with no write check, which is why setPropertiesFrom makes
// that check first.
void AcDbEntity::copyPropertiesTo(AcDbEntity& product) const
{
    product.m_layerName = m_layerName;
    product.m_layerId = m_layerId;
    product.m_color = m_color;
    product.m_transparency = m_transparency;
    product.m_visibility = m_visibility;
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db)
{
    // The argument comes first, then the entity's own database, then the working one. With none of
    // them, or without write access, nothing changes and the caller is not told.
    AcDbDatabase* target = db != nullptr ? db : (database() != nullptr ? database() : acdbWorkingDatabase());
    if (assertWriteEnabled() != Acad::eOk || target == nullptr)
        return;
    if (const AcDbLayerTableRecord* record = LayerOf(target->clayer())) {
        m_layerId = target->clayer();
        m_layerName = record->getName();
    }
    m_color = target->cecolor();
}

// Checks write access once for every kind of entity, so an override of subTransformBy can go
// straight to the geometry.
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& m)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    return es != Acad::eOk ? es : subTransformBy(m);
}

Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&)
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& m, AcDbEntity*& copy) const
{
    // Cleared first, so every failure leaves the caller with null; on success the caller owns the
    // copy.
    copy = nullptr;
    AcDbEntity* candidate = AcDbEntity::cast(clone());
    if (candidate == nullptr)
        return Acad::eNotApplicable;
    const Acad::ErrorStatus es = candidate->transformBy(m);
    if (es != Acad::eOk) {
        // Nothing else refers to the candidate yet, so it is freed here.
        delete candidate;
        return es;
    }
    copy = candidate;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity&) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::subOpen(AcDb::OpenMode mode) const
{
    if (mode == AcDb::kForWrite) {
        // An entity with no layer record, such as a free one that has only a name, is not held
        // back.
        const AcDbLayerTableRecord* record = LayerOf(m_layerId);
        if (record != nullptr && record->isLocked())
            return Acad::eOnLockedLayer;
    }
    return Acad::eOk;
}

void AcDbEntity::subAddedToDatabase(AcDbDatabase* db)
{
    // A live id of this database wins over the name, which is refreshed in case the layer was
    // renamed meanwhile.
    if (m_layerId.isValid() && m_layerId.database() == db && !m_layerId.isErased()) {
        m_layerName = LayerOf(m_layerId)->getName();
        return;
    }
    // An unnamed entity goes to the current layer. A name that is not found falls back to layer 0,
    // and m_layerName is then rewritten to match.
    AcDbObjectId id = m_layerName.empty() ? db->clayer() : FindLayer(db, m_layerName);
    if (id.isNull())
        id = FindLayer(db, L"0");
    m_layerId = id;
    if (const AcDbLayerTableRecord* record = LayerOf(id))
        m_layerName = record->getName();
}
