#include "host/program/ZoomExtents.h"

#include <memory>

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbBlockTableRecordIterator.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"
#include "host/display/DrawingView.h"

namespace host {

bool ZoomExtents(AcDbDatabase* database)
{
    AcDbBlockTableRecord* space = nullptr;
    if (database == nullptr || acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbExtents all;
    bool any = false;
    AcDbBlockTableRecordIterator* iterator = nullptr;
    if (space->newIterator(iterator) == Acad::eOk) {
        std::unique_ptr<AcDbBlockTableRecordIterator> owner(iterator);
        for (; !iterator->done(); iterator->step()) {
            AcDbEntity* entity = nullptr;
            if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            AcDbExtents extents;
            if (entity->visibility() == AcDb::kVisible && entity->getGeomExtents(extents) == Acad::eOk) {
                all.addExt(extents);
                any = true;
            }
            entity->close();
        }
    }
    space->close();
    if (!any)
        return false;
    DrawingView::instance().fit(all.minPoint().x, all.minPoint().y, all.maxPoint().x, all.maxPoint().y);
    return true;
}

}
