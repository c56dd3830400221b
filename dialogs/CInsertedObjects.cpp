/*
 * Tracks by id what was written into the drawing, so that it can later be erased or grouped. Marks
 * and boundaries are filed under their region's serial, tables in a list of their own.
 * RemoveInsertedData drops ids as their objects go, and GroupAndForget ends the tracking of
 * regions by grouping what is left.
 */
#include "dialogs/CInsertedObjects.h"

#include "dialogs/DrawingObjects.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbGroup.h"

namespace {

// Erases every id of the list and keeps those still in the drawing.
void EraseAll(std::deque<AcDbObjectId>& ids)
{
    // Ids whose erase failed keep their order: if only the second of three fails, the list ends
    // with that one id.
    std::deque<AcDbObjectId> kept;
    for (const AcDbObjectId& id : ids)
        if (!EraseInsertedObject(id))
            kept.push_back(id);
    ids.swap(kept);
}

// The key the group is added under before it takes an anonymous one.
const wchar_t* const kGroupKey = L"TmpGroupName";

void MakeAnonymousGroup(AcDbDatabase* database, const std::deque<AcDbObjectId>& ids)
{
    AcDbDictionary* groups = nullptr;
    if (database->getGroupDictionary(groups, AcDb::kForWrite) != Acad::eOk)
        return;
    AcDbGroup* group = new AcDbGroup;
    AcDbObjectId groupId;
    if (groups->setAt(kGroupKey, group, groupId) != Acad::eOk) {
        // Until setAt succeeds nothing but this function owns the group, so it is deleted here;
        // once in the dictionary it is only closed.
        groups->close();
        delete group;
        return;
    }
    groups->close();
    group->setAnonymous();
    for (const AcDbObjectId& id : ids)
        group->append(id);
    group->close();
}

}

void CInsertedObjects::RecordInsertedObject(int serial, const AcDbObjectId& id, int group)
{
    if (id.isNull())
        return;
    InsertedGroup& entry = m_Regions[serial];
    if (group == kMarks)
        entry.m_Marks.push_back(id);
    else if (group == kBoundaries)
        entry.m_Boundaries.push_back(id);
}

void CInsertedObjects::RecordTable(const AcDbObjectId& id)
{
    if (!id.isNull())
        m_Tables.push_back(id);
}

int CInsertedObjects::RemoveInsertedData(bool all)
{
    for (auto entry = m_Regions.begin(); entry != m_Regions.end();) {
        EraseAll(entry->second.m_Marks);
        if (all)
            EraseAll(entry->second.m_Boundaries);
        // Tested with or without all: a region that has no boundaries goes as soon as its marks
        // do. erase hands back the next entry, which keeps the iterator valid.
        if (entry->second.m_Boundaries.empty() && entry->second.m_Marks.empty())
            entry = m_Regions.erase(entry);
        else
            ++entry;
    }
    if (all)
        EraseAll(m_Tables);
    return 100;
}

void CInsertedObjects::GroupAndForget(AcDbDatabase* database)
{
    // A null database skips only the grouping; the regions are cleared below all the same.
    if (database != nullptr)
        for (const auto& entry : m_Regions) {
            std::deque<AcDbObjectId> ids(entry.second.m_Marks);
            ids.insert(ids.end(), entry.second.m_Boundaries.begin(), entry.second.m_Boundaries.end());
            if (ids.size() > 1)
                MakeAnonymousGroup(database, ids);
        }
    m_Regions.clear();
}
