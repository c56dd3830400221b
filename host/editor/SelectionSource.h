#pragma once
#include <cstdint>
#include <vector>

#include "host/database/AcDbObjectId.h"
#include "host/geometry/AcGePoint3d.h"

namespace host {

// Where a selection prompt finds entities: the drawing shown in the view.
// Every answer lists entities in drawing order, so sets come out in a
// stable order.
class SelectionSource
{
public:
    virtual ~SelectionSource() = default;

    virtual std::vector<AcDbObjectId> all() = 0;
    // Window: entities wholly inside the box; crossing: entities inside or
    // touching it.
    virtual std::vector<AcDbObjectId> inBox(const AcGePoint3d& corner1, const AcGePoint3d& corner2,
                                            bool crossing) = 0;
    // The topmost entity within radius of the point, or none.
    virtual std::vector<AcDbObjectId> atPoint(const AcGePoint3d& point, double radius) = 0;
    // The selectable entities with these handles.
    virtual std::vector<AcDbObjectId> byHandles(const std::vector<std::uint64_t>& handles) = 0;
};

}
