/*
 * Describes a point entity as a position with a normal, which together give the plane that
 * getPlane reports.
 */
#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGePoint3d.h"

// A point.
class HOST_API AcDbPoint : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbPoint);
    AcDbPoint() = default;
    explicit AcDbPoint(const AcGePoint3d& position) : m_position(position) {}

    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    AcDbObject* clone() const override { return new AcDbPoint(*this); }

protected:
    // Protected, so outside code copies through clone(), which keeps the object's real type and
    // returns a new object for the caller to own.
    AcDbPoint(const AcDbPoint&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    AcGePoint3d m_position;
    // Gives getPlane a usable direction when setNormal was never called.
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
