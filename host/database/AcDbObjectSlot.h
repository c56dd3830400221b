#pragma once
#include <cstdint>

class AcDbDatabase;
class AcDbObject;

// The database's record of one object: what an AcDbObjectId points to.  The
// slot outlives the object's erasure, so an id of an erased object still
// answers isErased(); it dies with its database.
struct AcDbObjectSlot
{
    AcDbDatabase* database = nullptr;
    AcDbObject* object = nullptr;
    std::uint64_t handle = 0;
    bool erased = false;
};
