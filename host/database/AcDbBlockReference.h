#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGeScale3d.h"

// An insertion of a block: the block's entities drawn through the
// reference's transform (position, rotation in the plane of the normal,
// scale factors, less the block's origin).  The transform is kept whole,
// so transforming a reference composes exactly, whatever its scales.
class HOST_API AcDbBlockReference : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbBlockReference);
    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, const AcDbObjectId& blockTableRecord);

    AcDbObjectId blockTableRecord() const { return m_block; }
    Acad::ErrorStatus setBlockTableRecord(const AcDbObjectId& block);
    AcGePoint3d position() const;
    AcGeScale3d scaleFactors() const;
    double rotation() const;
    AcGeVector3d normal() const;
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
    Acad::ErrorStatus setRotation(double rotation);
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    // Block coordinates to the coordinates of the reference's owner.
    AcGeMatrix3d blockTransform() const;

    // Free copies of the block's entities (erased ones skipped) through the
    // transform, nested references as references, one level only.  Under a
    // non-uniform scale circles and arcs become ellipses; an entity that
    // cannot take the transform (a polyline arc under a non-uniform scale)
    // makes the whole explode fail with nothing produced.  A reference to a
    // block that contains itself fails with eSelfReference.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    // Explodes into the reference's own block record; the reference stays.
    Acad::ErrorStatus explodeToOwnerSpace() const;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    AcDbObject* clone() const override { return new AcDbBlockReference(*this); }

protected:
    AcDbBlockReference(const AcDbBlockReference&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    // The transform without the block origin: position, rotation, scale.
    void rebuild(const AcGePoint3d& position, const AcGeScale3d& scale, double rotation, const AcGeVector3d& normal);

    AcDbObjectId m_block;
    AcGeMatrix3d m_transform;
};
