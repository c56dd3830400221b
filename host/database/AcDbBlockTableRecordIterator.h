#pragma once
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbObjectId.h"
#include "host/rx/AcRx.h"
#include "host/database/AcDb.h"

class AcDbEntity;

// Walks the entities of a block record in block order: those it had when
// the iterator was made.
class HOST_API AcDbBlockTableRecordIterator
{
public:
    AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> entities, bool atBeginning, bool skipDeleted);

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;

private:
    void skip(bool forward, bool skipDeleted);

    std::vector<AcDbObjectId> m_entities;
    long m_position = 0;
};
