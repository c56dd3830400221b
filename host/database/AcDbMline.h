#pragma once
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGePoint3d.h"

// A multiline: parallel lines offset from a chain of vertices in the plane
// of its normal.  Explodes into its lines, one chain per offset.
class HOST_API AcDbMline : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbMline);
    AcDbMline() = default;

    Acad::ErrorStatus appendSeg(const AcGePoint3d& vertex);
    int numVertices() const { return static_cast<int>(m_vertices.size()); }
    AcGePoint3d vertexAt(int index) const { return m_vertices[static_cast<std::size_t>(index)]; }
    // Offsets of the element lines from the vertex chain (0 the chain
    // itself); by default two lines at +0.5 and -0.5.
    Acad::ErrorStatus setOffsets(const std::vector<double>& offsets);
    Acad::ErrorStatus setClosedMline(bool closed);
    bool closedMline() const { return m_closed; }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    AcDbObject* clone() const override { return new AcDbMline(*this); }

protected:
    AcDbMline(const AcDbMline&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    std::vector<AcGePoint3d> m_vertices;
    std::vector<double> m_offsets{0.5, -0.5};
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    bool m_closed = false;
};
