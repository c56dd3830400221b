#pragma once
#include <memory>

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbBlockTableRecordIterator.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"

namespace host {

// Calls visit(const AcDbEntity&) for every entity of the database's model
// space, in drawing order, each open for read during its call.  Nothing
// happens without a database or when model space cannot be opened.  Inline,
// so that the visit runs in the caller's own module.
template <class Visit>
void ForEachModelSpaceEntity(AcDbDatabase* database, Visit&& visit)
{
    AcDbBlockTableRecord* space = nullptr;
    if (database == nullptr || acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return;
    AcDbBlockTableRecordIterator* iterator = nullptr;
    if (space->newIterator(iterator) == Acad::eOk) {
        std::unique_ptr<AcDbBlockTableRecordIterator> owner(iterator);
        for (; !iterator->done(); iterator->step()) {
            AcDbEntity* entity = nullptr;
            if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            visit(static_cast<const AcDbEntity&>(*entity));
            entity->close();
        }
    }
    space->close();
}

}
