/*
 * Places a block through one stored matrix, m_transform, from which position, normal, scale and
 * rotation are computed on request. A setter reads back the parts it does not change and has
 * rebuild compose a new matrix from the full set, so the readers and rebuild must agree on normal,
 * mirror and angle. blockTransform adds the block's origin, and explode and getGeomExtents carry
 * the block's entities through it. explodeToOwnerSpace then stores explode's copies in the owning
 * record.
 */
#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbObjectSlot.h"

#include <cmath>

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/DbGeom.h"
#include "host/geometry/AcGeParam.h"

HOST_RX_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity)

namespace
{
const AcDbBlockTableRecord* BlockOf(const AcDbObjectId& id)
{
    // A null result covers an invalid id, an erased record and an object that is not a block
    // record.
    return id.isValid() && !id.isErased() ? AcDbBlockTableRecord::cast(id.slot()->object) : nullptr;
}
}

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, const AcDbObjectId& blockTableRecord)
    : m_block(blockTableRecord)
{
    m_transform = AcGeMatrix3d::translation(position.asVector());
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(const AcDbObjectId& block)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_block = block;
    return es;
}

AcGePoint3d AcDbBlockReference::position() const
{
    return AcGePoint3d::kOrigin + m_transform.translation();
}

AcGeVector3d AcDbBlockReference::normal() const
{
    // The direction the block's Z axis takes, as DXF's extrusion is.
    return DbGeom::unitNormal(m_transform * AcGeVector3d::kZAxis);
}

AcGeScale3d AcDbBlockReference::scaleFactors() const
{
    const AcGeVector3d x = m_transform * AcGeVector3d::kXAxis;
    const AcGeVector3d y = m_transform * AcGeVector3d::kYAxis;
    const AcGeVector3d z = m_transform * AcGeVector3d::kZAxis;
    // A mirrored transform reports its mirror on X, as the reader writes it.
    const double sign = m_transform.det() < 0.0 ? -1.0 : 1.0;
    // The lengths are positive, so the sign on X is the one place a mirror shows: a scale of (1,
    // -1, 1) reads back as (-1, 1, 1), with rotation() turned by pi to match.
    return AcGeScale3d(sign * x.length(), y.length(), z.length());
}

double AcDbBlockReference::rotation() const
{
    const AcGeVector3d x = m_transform * AcGeVector3d::kXAxis;
    const double angle = DbGeom::ocsAngle(normal(), x);
    // With a mirror, scaleFactors() gives a negative X factor, so the X image points against the
    // rotation direction. For scale (-2, 1, 1) and rotation 0 the image lies at pi, and adding pi
    // gives a full turn, which is 0 again.
    return m_transform.det() < 0.0 ? AcGeParam::normalizeAngle(angle + AcGeParam::kPi) : angle;
}

void AcDbBlockReference::rebuild(const AcGePoint3d& position, const AcGeScale3d& scale, double rotation,
                                 const AcGeVector3d& normal)
{
    AcGeMatrix3d scaling;
    scale.getMatrix(scaling);
    // Applied from right to left: scale in block axes, turn about Z, tilt into the plane of the
    // normal, then move. Another order would skew the scale or swing the position about the
    // origin.
    m_transform = AcGeMatrix3d::translation(position.asVector()) * AcGeMatrix3d::planeToWorld(normal) *
                  AcGeMatrix3d::rotation(rotation, AcGeVector3d::kZAxis) * scaling;
}

// The other parts are read from the old matrix as arguments, before rebuild overwrites it.
Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        rebuild(position, scaleFactors(), rotation(), normal());
    return es;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale)
{
    // A zero factor would flatten an axis, and rotation() and normal() could no longer be
    // recovered from the images of X and Z.
    if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0)
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        rebuild(position(), scale, rotation(), normal());
    return es;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        rebuild(position(), scaleFactors(), angle, normal());
    return es;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& value)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        rebuild(position(), scaleFactors(), rotation(), DbGeom::unitNormal(value));
    return es;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const
{
    const AcDbBlockTableRecord* block = BlockOf(m_block);
    const AcGePoint3d origin = block != nullptr ? block->origin() : AcGePoint3d::kOrigin;
    // The origin is taken off first, so the block's base point lands on position(). With origin
    // (1, 0, 0), position (10, 0, 0) and scale 2, block point (1, 0, 0) goes to (10, 0, 0) and (2,
    // 0, 0) to (12, 0, 0).
    return m_transform * AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entities) const
{
    const AcDbBlockTableRecord* block = BlockOf(m_block);
    if (block == nullptr)
        return Acad::eInvalidInput;
    const AcGeMatrix3d m = blockTransform();
    // Copies are held here until the whole block has succeeded, so the caller's array is untouched
    // on failure.
    std::vector<AcDbEntity*> products;
    Acad::ErrorStatus es = Acad::eOk;
    for (const AcDbObjectId& id : block->entityIds()) {
        if (id.isErased() || !id.isValid())
            continue;
        const AcDbEntity* source = AcDbEntity::cast(id.slot()->object);
        if (source == nullptr)
            continue;
        const AcDbBlockReference* nested = AcDbBlockReference::cast(source);
        if (nested != nullptr && nested->m_block == m_block) {
            es = Acad::eSelfReference;
            break;
        }
        AcDbEntity* copy = nullptr;
        es = source->getTransformedCopy(m, copy);
        if (es != Acad::eOk)
            break;
        products.push_back(copy);
    }
    if (es != Acad::eOk) {
        for (AcDbEntity* product : products)
            delete product;
        return es;
    }
    // From here the caller owns the copies.
    for (AcDbEntity* product : products)
        entities.append(product);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explodeToOwnerSpace() const
{
    AcDbBlockTableRecord* owner = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(owner, ownerId(), AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    AcDbVoidPtrArray products;
    es = explode(products);
    // explode has finished reading the block before the first append, so no entity list grows
    // while it is walked. After a failed explode the array is empty and only the owner is left to
    // close.
    for (void* product : products) {
        auto* entity = static_cast<AcDbEntity*>(product);
        // An appended entity belongs to the database and is still open, so it is closed; one that
        // was not appended is still owned here and is deleted.
        if (es == Acad::eOk && owner->appendAcDbEntity(entity) == Acad::eOk)
            entity->close();
        else
            delete entity;
    }
    owner->close();
    return es;
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const
{
    const AcDbBlockTableRecord* block = BlockOf(m_block);
    if (block == nullptr)
        return Acad::eInvalidInput;
    extents = AcDbExtents();
    const AcGeMatrix3d m = blockTransform();
    for (const AcDbObjectId& id : block->entityIds()) {
        if (id.isErased() || !id.isValid())
            continue;
        const AcDbEntity* source = AcDbEntity::cast(id.slot()->object);
        AcDbExtents part;
        // Nested references add nothing to the box, so this call does not recurse. An entity
        // without extents is passed over instead of failing the whole.
        if (source != nullptr && AcDbBlockReference::cast(source) == nullptr &&
            source->getGeomExtents(part) == Acad::eOk) {
            // The entity's box is transformed, not its geometry, so under a rotation the result
            // can be larger than the tightest box.
            part.transformBy(m);
            extents.addExt(part);
        }
    }
    // With nothing measurable in the block, the box shrinks to the insertion point.
    if (extents.isEmpty())
        extents.set(position(), position());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& m)
{
    // The new transform goes on the left because it acts in owner coordinates, after the block has
    // been placed.
    m_transform = m * m_transform;
    return Acad::eOk;
}
