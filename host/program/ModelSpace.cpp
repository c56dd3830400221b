/*
 * Walks the model space record with an iterator and lends each entity that opens for reading to a
 * callback.
 */
#include "host/program/ModelSpace.h"

#include <memory>

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbBlockTableRecordIterator.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"

namespace host {

void ForEachModelSpaceEntity(AcDbDatabase* database, const std::function<void(const AcDbEntity&)>& visit)
{
    AcDbBlockTableRecord* space = nullptr;
    if (database == nullptr || acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return;
    AcDbBlockTableRecordIterator* iterator = nullptr;
    if (space->newIterator(iterator) == Acad::eOk) {
        std::unique_ptr<AcDbBlockTableRecordIterator> owner(iterator);
        for (; !iterator->done(); iterator->step()) {
            AcDbEntity* entity = nullptr;
            // One entity that fails to open is passed over; the walk goes on.
            if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            // The entity is closed right after the call, so visit must not keep the reference.
            visit(*entity);
            entity->close();
        }
    }
    space->close();
}

}
