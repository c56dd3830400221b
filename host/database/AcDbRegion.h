#pragma once
#include <memory>
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbCurve.h"

// A bounded planar area.  The stand-in keeps the curves it was made from
// and gives copies of them back when exploded; it models no solid.
class HOST_API AcDbRegion : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbRegion);
    AcDbRegion() = default;
    ~AcDbRegion() override;

    // One region holding copies of all the curves, which must be closed or
    // chain into a closed loop; the caller keeps the curves it passed.
    static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions);

    int numCurves() const { return static_cast<int>(m_curves.size()); }
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    AcDbObject* clone() const override { return new AcDbRegion(*this); }

protected:
    AcDbRegion(const AcDbRegion& other);
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    std::vector<std::unique_ptr<AcDbCurve>> m_curves;
};
