/*
 * Joins the extents of the visible model space entities and fits the view to the resulting
 * rectangle, using x and y alone.
 */
#include "host/database/ModelSpace.h"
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
    AcDbExtents all;
    bool any = false;
    ForEachModelSpaceEntity(database, [&](const AcDbEntity& entity) {
        AcDbExtents extents;
        // Hidden entities and those without extents do not count; a drawing with nothing else
        // leaves the view as it was.
        if (entity.visibility() == AcDb::kVisible && entity.getGeomExtents(extents) == Acad::eOk) {
            all.addExt(extents);
            any = true;
        }
    });
    if (!any)
        return false;
    DrawingView::instance().fit(all.minPoint().x, all.minPoint().y, all.maxPoint().x, all.maxPoint().y);
    return true;
}

}
