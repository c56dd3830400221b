/*
 * Looks up or creates the scratch block record, erases what it holds and lists the entities in it
 * that still matter. The functions share g_tempBlockId: creating sets it or leaves it null, and
 * erasing returns 0 at once while it is null, invalid or erased. Listing keeps its place in three
 * file-level values, so repeated walks over a growing record skip the erased entities at its
 * front; creating starts that place anew. Failed host calls end in a null id, a lower count or a
 * warning.
 */
#include "picking/TempBlock.h"

#include <cstddef>
#include <exception>
#include <string>

#include "core/Warnings.h"
#include "picking/NameMatch.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "host/database/AcAxDocLock.h"
#include "host/database/AcDbBlockTable.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"

const wchar_t* const kTempBlockName = L"Krv_Tmp_Btr_1";

AcDbObjectId g_tempBlockId;

namespace {

// How many leading entities of which block record were found erased.
AcDbObjectId g_settledBlock;
// Length of the erased run at the front of the list, and so the index of the first entity that the
// next walk has to test.
std::size_t g_settledCount = 0;
// The id at index g_settledCount - 1, kept to notice that the list changed under the count. It is
// read only while the count is above 0, so it needs no reset of its own.
AcDbObjectId g_settledLast;

// Erases one entity of the temporary block; false when it could not be
// opened, upgraded or erased (each with its warning).
bool EraseBlockEntity(const AcDbObjectId& id)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
        ShowWarning(L"Error 402-53");
        return false;
    }
    // Each way out after the open has to close the entity, this one included, or it would stay
    // open in the host.
    if (entity->upgradeOpen() != Acad::eOk) {
        entity->close();
        ShowWarning(L"Error 401-05");
        return false;
    }
    bool erased = false;
    // An entity erased in the meantime answers false without a warning, so it is not counted
    // twice.
    if (!entity->isErased()) {
        entity->recordGraphicsModified(false);
        if (entity->erase() == Acad::eOk)
            erased = true;
        else
            ShowWarning(L"Error 400-0013");
    }
    entity->close();
    return erased;
}

}

AcDbObjectId FindBlockIdByName(AcDbDatabase* database, const wchar_t* name)
{
    if (database == nullptr || name == nullptr)
        return AcDbObjectId::kNull;
    AcDbBlockTable* table = nullptr;
    if (database->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return AcDbObjectId::kNull;
    AcDbObjectId found;
    for (const AcDbObjectId& id : table->recordIds()) {
        // An erased record may still carry the name; matching it would hand out a block that is
        // gone.
        if (id.isErased())
            continue;
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk)
            continue;
        const bool match = NamesEqualIgnoringCase(record->getName(), name);
        record->close();
        if (match) {
            found = id;
            break;
        }
    }
    table->close();
    return found;
}

void CreateTempBlock(const wchar_t* name)
{
    // Cleared before anything can fail, so that a failed call leaves no id from an earlier one
    // behind.
    g_tempBlockId.setNull();
    g_settledBlock.setNull();
    g_settledCount = 0;
    try {
        AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
        AcDbObjectId id = FindBlockIdByName(database, name);
        if (id.isNull() && database != nullptr) {
            // Only creating needs the lock and the table open for write; a block that already
            // exists is taken as it is, with the entities in it.
            AcAxDocLock lock(database);
            AcDbBlockTable* table = nullptr;
            if (lock.lockStatus() == Acad::eOk && database->getBlockTable(table, AcDb::kForWrite) == Acad::eOk) {
                auto* record = new AcDbBlockTableRecord();
                // Once added, the record belongs to the table and is only closed. Until then it
                // belongs to this function, so a failure deletes it and clears the id.
                if (record->setName(name) == Acad::eOk && table->add(id, record) == Acad::eOk) {
                    record->close();
                } else {
                    delete record;
                    id.setNull();
                }
                table->close();
            }
        }
        g_tempBlockId = id;
    } catch (const std::exception&) {
        ShowWarning(L"Error #886-17-01");
    }
}

int EraseTempBlock(bool eraseRecord)
{
    if (g_tempBlockId.isNull() || !g_tempBlockId.isValid() || g_tempBlockId.isErased())
        return 0;
    int count = 0;
    try {
        AcAxDocLock lock(g_tempBlockId.database());
        if (lock.lockStatus() != Acad::eOk) {
            ShowWarning(L"Open error #4208");
            return 0;
        }
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, g_tempBlockId, AcDb::kForRead) != Acad::eOk) {
            ShowWarning(L"Upgrade open error #4108");
            return 0;
        }
        if (object->upgradeOpen() != Acad::eOk) {
            object->close();
            return 0;
        }
        if (AcDbBlockTableRecord* record = AcDbBlockTableRecord::cast(object)) {
            // Walked on a copy: an erase goes through the entity, and the
            // record's own list must not be read while it is told of it.
            const std::vector<AcDbObjectId> entities = TempBlockEntityIds(*record);
            for (const AcDbObjectId& id : entities) {
                if (!id.isErased() && EraseBlockEntity(id))
                    ++count;
            }
            // Once the record is erased, the test at the top turns later calls away, although
            // g_tempBlockId keeps its value.
            if (eraseRecord)
                record->erase();
        }
        object->close();
    } catch (const std::exception&) {
        ShowWarning(L"BTR Deletion error");
    }
    return count;
}

// With A and B erased in A B C D the count becomes 2 and C D is returned. If C is then erased and
// E appended, the next call tests from index 2 on, raises the count to 3 and returns D E. Of the
// known run only the last id is tested again.
std::vector<AcDbObjectId> TempBlockEntityIds(const AcDbBlockTableRecord& record)
{
    const std::vector<AcDbObjectId>& entities = record.entityIds();
    // Another record, or one whose list no longer holds the run found
    // erased, is walked from its start.
    if (g_settledBlock != record.objectId() || g_settledCount > entities.size() ||
        (g_settledCount > 0 && (entities[g_settledCount - 1] != g_settledLast || !g_settledLast.isErased()))) {
        g_settledBlock = record.objectId();
        g_settledCount = 0;
    }
    while (g_settledCount < entities.size() && entities[g_settledCount].isErased())
        g_settledLast = entities[g_settledCount++];
    return std::vector<AcDbObjectId>(entities.begin() + static_cast<std::ptrdiff_t>(g_settledCount), entities.end());
}
