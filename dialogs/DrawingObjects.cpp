/*
 * Appends entities to a block record and erases them again, holding the document lock during each
 * change. AppendEntityToOwner owns the object it is given until the database has taken it, and
 * leaves the opening and appending to AppendToOpenOwner. EraseInsertedObject reports whether the
 * object is gone, not whether this call erased it. Exceptions from either job are caught and
 * turned into a warning and a failure result.
 */
#include "dialogs/DrawingObjects.h"

#include <exception>
#include <memory>

#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/Warnings.h"
#include "host/database/AcAxDocLock.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"

namespace {

// The document of the drawing the id belongs to, which is the working one.
AcDbDatabase* DrawingOf(const AcDbObjectId& id)
{
    return id.database() != nullptr ? id.database() : acdbWorkingDatabase();
}

// Opens the owner for write and appends; null on failure, with the
// warning of the step that failed.
AcDbObjectId AppendToOpenOwner(const AcDbObjectId& ownerBlockId, AcDbEntity* entity)
{
    AcDbBlockTableRecord* owner = nullptr;
    if (acdbOpenObject(owner, ownerBlockId, AcDb::kForRead) != Acad::eOk) {
        ShowWarning(L"Error 402-36");
        return AcDbObjectId::kNull;
    }
    if (owner->upgradeOpen() != Acad::eOk) {
        // An object left open would block later attempts to open it for write, so the owner is
        // closed on this path as well as at the end.
        owner->close();
        ShowWarning(L"Error 401-02");
        return AcDbObjectId::kNull;
    }
    AcDbObjectId id;
    const Acad::ErrorStatus es = owner->appendAcDbEntity(id, entity);
    if (es != Acad::eOk) {
        WriteDebugText((boost::format("\nErrorStatus: %d ") % static_cast<int>(es)).str());
        ShowWarning(L"Error 400-0011");
        id = AcDbObjectId::kNull;
    } else {
        // A successful append leaves the entity open, and it is the database's from then on, so it
        // is closed and not deleted. After a failure it stays outside the database for the caller
        // to delete.
        entity->close();
    }
    owner->close();
    return id;
}

}

AcDbObjectId AppendEntityToOwner(const AcDbObjectId& ownerBlockId, AcDbObject* object)
{
    AcDbEntity* entity = AcDbEntity::cast(object);
    // Whatever is not taken by the drawing is deleted here.
    std::unique_ptr<AcDbObject> free(object != nullptr && !object->isDatabaseResident() ? object : nullptr);
    // An object that is not an entity is deleted on this return; one already resident in a
    // database is left alone.
    if (entity == nullptr || free == nullptr)
        return AcDbObjectId::kNull;
    try {
        AcAxDocLock lock(DrawingOf(ownerBlockId));
        if (lock.lockStatus() != Acad::eOk)
            return AcDbObjectId::kNull;
        const AcDbObjectId id = AppendToOpenOwner(ownerBlockId, entity);
        if (!id.isNull())
            free.release();
        return id;
    } catch (...) {
        ShowWarning(L"Error 105");
        // The exception may have come after the append. The database owns a resident entity, and
        // deleting it here would destroy it under its owner.
        if (entity->isDatabaseResident())
            free.release();
        return AcDbObjectId::kNull;
    }
}

bool EraseInsertedObject(const AcDbObjectId& id)
{
    try {
        AcAxDocLock lock(DrawingOf(id));
        if (lock.lockStatus() != Acad::eOk)
            return false;
        if (!id.isValid()) {
            WriteDebugText((boost::format("\nInvalid ObjectId: %i") % static_cast<long long>(id.asOldId())).str());
            ShowWarning(L"ID IS NOT VALID");
            return true;
        }
        AcDbEntity* entity = nullptr;
        // The last argument also opens erased objects. Without it, an object the user had erased
        // would fail to open and count as still there.
        if (acdbOpenObject(entity, id, AcDb::kForRead, true) != Acad::eOk) {
            ShowWarning(L"Error 702-26");
            return false;
        }
        if (entity->isErased()) {
            entity->close();
            return true;
        }
        const Acad::ErrorStatus upgraded = entity->upgradeOpen();
        if (upgraded != Acad::eOk) {
            entity->close();
            WriteDebugText((boost::format("\nUpgrade open error: %i") % static_cast<int>(upgraded)).str());
            ShowWarning(L"Error 701-01");
            return false;
        }
        const bool erased = entity->erase() == Acad::eOk;
        entity->close();
        if (!erased)
            ShowWarning(L"Error 700-0014");
        return erased;
    } catch (...) {
        ShowWarning(L"SSDell Error!");
        return false;
    }
}
