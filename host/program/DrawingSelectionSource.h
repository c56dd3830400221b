#pragma once
#include "host/editor/SelectionSource.h"
#include "host/geometry/AcGePoint3d.h"

class AcDbDatabase;

namespace host {

// Selection and object snap over the visible entities of model space of
// the current document's drawing, in drawing order.  A window takes an
// entity whose extents lie inside the box; a crossing also one that has a
// point in the box; a pick the first entity within the radius.  Curves are
// measured on their geometry, other entities by their extents.
class DrawingSelectionSource : public SelectionSource
{
public:
    std::vector<AcDbObjectId> all() override;
    std::vector<AcDbObjectId> inBox(const AcGePoint3d& corner1, const AcGePoint3d& corner2, bool crossing) override;
    std::vector<AcDbObjectId> atPoint(const AcGePoint3d& point, double radius) override;
    std::vector<AcDbObjectId> byHandles(const std::vector<std::uint64_t>& handles) override;

    // The object snap point of the OSMODE bits (1 end point, 2 midpoint,
    // 4 centre, 512 nearest) closest to the point within the radius.
    static bool FindOsnapPoint(const AcGePoint3d& point, int osmode, double radius, AcGePoint3d& found);
};

}
