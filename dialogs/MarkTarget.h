#pragma once
// Where the result window's objects go: onto the run's work plane, into the
// owner block (the current space) and onto the layer the pick mode chose.
#include <string>

#include "host/database/AcDbObjectId.h"
#include "host/geometry/AcGePlane.h"

class AcDbDatabase;
class CKrvClosedLoop;

struct MarkTarget {
    AcGePlane workPlane;
    AcDbObjectId ownerBlockId;
    AcDbObjectId layerId;

    // The drawing the owner block belongs to, else the working one.
    AcDbDatabase* Drawing() const;
};

// A listed region with the index text its row shows.
struct MarkedRegion {
    CKrvClosedLoop* loop = nullptr;
    std::wstring indexText;
};
