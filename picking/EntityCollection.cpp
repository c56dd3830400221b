#include "picking/EntityCollection.h"

#include <cmath>
#include <exception>
#include <memory>
#include <set>

#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "host/database/AcAxDocLock.h"
#include "host/database/AcDb2dPolyline.h"
#include "host/database/AcDb3dPolyline.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbIdMapping.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbMPolygon.h"
#include "host/database/AcDbMline.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbRegion.h"
#include "host/database/AcDbSpline.h"
#include "host/database/AcDbTable.h"
#include "host/editor/acdbEntityName.h"
#include "host/editor/acedSSGet.h"
#include "host/geometry/AcGeContext.h"
#include "picking/CDivData.h"
#include "picking/CSourceCurveMap.h"
#include "picking/NameMatch.h"
#include "picking/TempBlock.h"

// Class names that ClassifyEntity explodes besides its fixed list. They are compared without
// regard to case and looked at last, so naming a class that the fixed tests already match changes
// nothing.
std::deque<std::wstring> g_explodeClassNames;
// CollectSelectedEntities resets this to 0 and raises it to 1 once the main map holds something.
int g_runStatus = 0;

namespace {

bool IsVisible(const AcDbEntity* entity)
{
    return entity->visibility() == AcDb::kVisible;
}

// A resident entity belongs to its database and must not be deleted through a pointer; a free one
// has no other owner, so dropping it here without the delete would leak it.
void DeleteIfFree(AcDbEntity* entity)
{
    if (!entity->isDatabaseResident())
        delete entity;
}

// The exception travels up to SelectionToMainMap, which clears the map. Nothing closes open
// objects on the way, so call this only after the current entity, reference and record have been
// closed.
void ThrowIfAbortRequested()
{
    if (IsAbortRequested())
        throw KRV_EXCEPTION_ABORT;
}

// A failed length query gives an empty list, and an entry whose name or id cannot be resolved is
// skipped, so the result may be shorter than the set.
std::vector<AcDbObjectId> SelectionIds(const ads_name selectionSet)
{
    std::vector<AcDbObjectId> ids;
    Adesk_Int32 length = 0;
    if (acedSSLength(selectionSet, &length) != RTNORM)
        return ids;
    for (Adesk_Int32 i = 0; i < length; ++i) {
        ads_name name;
        AcDbObjectId id;
        if (acedSSName(selectionSet, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk)
            ids.push_back(id);
    }
    return ids;
}

// Free products go into the map under the source id; the map owns them
// from then on.
void InsertProducts(EntityList& products, const AcDbObjectId& sourceId, CSourceCurveMap& mainMap)
{
    for (AcDbEntity* product : products) {
        // Resident products are passed over without being deleted; a caller that wants their
        // curves has to clone them first.
        if (product->isDatabaseResident())
            continue;
        mainMap.Insert(sourceId, std::unique_ptr<AcDbEntity>(product));
    }
    // The pointers now belong to the map, so the list must forget them or a later cleanup would
    // free them twice.
    products.clear();
}

// Whether the temporary block still holds an entity that is not erased;
// each check reads the block under a document lock.
bool TempBlockHasEntities()
{
    if (g_tempBlockId.isNull() || !g_tempBlockId.isValid())
        return false;
    AcAxDocLock lock(g_tempBlockId.database());
    if (lock.lockStatus() != Acad::eOk)
        return false;
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, g_tempBlockId, AcDb::kForRead) != Acad::eOk)
        return false;
    bool any = false;
    for (const AcDbObjectId& id : TempBlockEntityIds(*record))
        any = any || !id.isErased();
    record->close();
    return any;
}

// Explodes the selected objects that are no block references.
void ExplodeObjects(const std::vector<AcDbObjectId>& objects, CSourceCurveMap& mainMap)
{
    for (const AcDbObjectId& id : objects) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        EntityList products;
        ExplodeToSimpleCurves(entity, products);
        EntityList copies;
        for (auto it = products.begin(); it != products.end();) {
            // A resident product is the opened entity itself: a selected line, for example, comes
            // back unchanged. It is replaced by a clone, so the map gets a free copy and the
            // drawing keeps its line.
            if ((*it)->isDatabaseResident()) {
                CopySimpleCurves(*it, copies);
                it = products.erase(it);
            } else {
                ++it;
            }
        }
        // The entity stays open until here because both the explosion and the cloning read from
        // it.
        entity->close();
        InsertProducts(products, id, mainMap);
        InsertProducts(copies, id, mainMap);
    }
}

// An external reference under a proportional scale: its entities are taken
// one by one through the reference's transform, each under its own id.
void ExpandExternalReference(const AcDbBlockReference* reference, const AcDbBlockTableRecord* record,
                             CSourceCurveMap& mainMap, bool& copyFailed)
{
    const AcGeMatrix3d transform = reference->blockTransform();
    const std::vector<AcDbObjectId> entities = record->entityIds();
    for (const AcDbObjectId& id : entities) {
        if (id.isErased())
            continue;
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        EntityList products;
        if (entity->isA() == AcDbBlockReference::desc()) {
            // CloneBlockContentsToTempBlock opens the reference again by its id, so this handle is
            // given up first.
            entity->close();
            bool copied = false;
            CloneBlockContentsToTempBlock(id, products, copied);
            copyFailed = copyFailed || !copied;
        } else {
            EntityList exploded;
            ExplodeToSimpleCurves(entity, exploded);
            for (AcDbEntity* product : exploded) {
                if (!product->isDatabaseResident()) {
                    products.push_back(product);
                    continue;
                }
                AcDbEntity* copy = AcDbEntity::cast(product->clone());
                if (copy != nullptr)
                    products.push_back(copy);
            }
            entity->close();
        }
        // The products are still in the coordinates of the referenced block. With an insertion at
        // (10,0,0), no rotation and scale 2, a point at (1,0,0) moves to (12,0,0). All of them are
        // free copies by now, so the external drawing itself is not changed.
        for (AcDbEntity* product : products)
            product->transformBy(transform);
        InsertProducts(products, id, mainMap);
    }
}

// The signs count as well as the sizes: (2,2,2) passes, while (1,1,-1) fails because sx and sz
// differ by 2.
bool IsProportional(const AcGeScale3d& scale)
{
    const double tol = AcGeContext::gTol.equalPoint();
    return std::fabs(scale.sx - scale.sy) <= tol && std::fabs(scale.sx - scale.sz) <= tol;
}

}

int CollectSelectedEntities(CDivData& context)
{
    g_runStatus = 0;
    Adesk_Int32 pickFirstLength = 0;
    if (acedSSLength(context.m_PickFirstSet, &pickFirstLength) == RTNORM && pickFirstLength > 0) {
        // The set name is moved, not shared: zeroing the pick-first name leaves m_SelectionSet as
        // the one holder, and the set is freed once, below.
        context.m_SelectionSet[0] = context.m_PickFirstSet[0];
        context.m_SelectionSet[1] = context.m_PickFirstSet[1];
        context.m_PickFirstSet[0] = 0;
        context.m_PickFirstSet[1] = 0;
    }
    // The owner block is taken from the first selected object alone; it keeps its former value
    // when the selection is empty or that object cannot be opened.
    const std::vector<AcDbObjectId> selected = SelectionIds(context.m_SelectionSet);
    AcDbEntity* first = nullptr;
    if (!selected.empty() && acdbOpenObject(first, selected.front(), AcDb::kForRead) == Acad::eOk) {
        context.m_OwnerBlockId = first->ownerId();
        first->close();
    }
    SelectionToMainMap(context.m_SelectionSet, context.MainMap);
    // The map holds its own copies by now, so the set is no longer needed. Its name is zeroed
    // afterwards so that a freed set is not used again.
    acedSSFree(context.m_SelectionSet);
    context.m_SelectionSet[0] = 0;
    context.m_SelectionSet[1] = 0;
    if (!context.MainMap.Empty())
        g_runStatus = 1;
    return g_runStatus;
}

// Returns kKrvDone even after an abort, so callers must look at the map to learn whether anything
// was collected. The clearing on abort also removes what the map held before the call.
int SelectionToMainMap(const ads_name selectionSet, CSourceCurveMap& mainMap)
{
    try {
        std::vector<AcDbObjectId> references;
        std::vector<AcDbObjectId> objects;
        for (const AcDbObjectId& id : SelectionIds(selectionSet)) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) {
                // isA compares the exact class, so an object of a class derived from the block
                // reference, such as a table, goes with the plain objects.
                if (entity->isA() == AcDbBlockReference::desc())
                    references.push_back(id);
                else
                    objects.push_back(id);
                entity->close();
            }
            ThrowIfAbortRequested();
        }
        ExplodeObjects(objects, mainMap);
        ExpandBlockReference(references, g_tempBlockId, mainMap);
    } catch (KrvExceptions) {
        // A cancelled selection must look like an empty one: no curve of it
        // may reach the computation.
        mainMap.Clear();
    }
    return kKrvDone;
}

// Works through a queue, so products that are themselves compound are exploded in turn: a polyline
// of a line and an arc is replaced by those two, which then go to the output. A free entity passed
// in is consumed, ending in the output or deleted. A resident one is left alone but may appear in
// the output as itself, so it must stay open while the output is used.
int ExplodeToSimpleCurves(AcDbEntity* entity, EntityList& output)
{
    std::deque<AcDbEntity*> queue{entity};
    while (!queue.empty()) {
        AcDbEntity* front = queue.front();
        queue.pop_front();
        switch (ClassifyEntity(front)) {
        case kEntityExploded: {
            AcDbVoidPtrArray products;
            front->explode(products);
            // Whatever the host's reason for producing nothing (not
            // applicable, or a failure such as a polyline arc under a
            // non-uniform scale), the entity stands for itself; a free one
            // that is not kept must still be freed.
            if (products.isEmpty()) {
                if (IsVisible(front))
                    output.push_back(front);
                else
                    DeleteIfFree(front);
                break;
            }
            for (void* product : products)
                queue.push_back(static_cast<AcDbEntity*>(product));
            // The products have taken its place in the queue, so a free parent is no longer
            // needed.
            DeleteIfFree(front);
            break;
        }
        case kEntitySimpleCurve:
            if (IsVisible(front))
                output.push_back(front);
            else
                DeleteIfFree(front);
            break;
        default:
            // Ignored kinds are dropped here, including a block reference that comes out of an
            // explosion, unless its class name is listed in g_explodeClassNames.
            DeleteIfFree(front);
            break;
        }
    }
    return kKrvDone;
}

int ClassifyEntity(const AcDbObject* object)
{
    const AcDbEntity* entity = AcDbEntity::cast(object);
    if (entity == nullptr)
        return kEntityIgnored;
    const AcRxClass* cls = entity->isA();
    // Exact classes again: a derived class does not count as its base. Being in this group does
    // not promise parts; ExplodeToSimpleCurves keeps a visible entity that yields none.
    if (cls == AcDb2dPolyline::desc() || cls == AcDb3dPolyline::desc() || cls == AcDbPolyline::desc() ||
        cls == AcDbRegion::desc() || cls == AcDbSpline::desc() || cls == AcDbMline::desc() ||
        cls == AcDbTable::desc() || cls == AcDbMPolygon::desc())
        return kEntityExploded;
    if (cls == AcDbLine::desc() || cls == AcDbArc::desc() || cls == AcDbCircle::desc() || cls == AcDbEllipse::desc())
        return kEntitySimpleCurve;
    const std::wstring name = cls->name();
    for (const std::wstring& listed : g_explodeClassNames) {
        if (NamesEqualIgnoringCase(name, listed))
            return kEntityExploded;
    }
    return kEntityIgnored;
}

// Does the same as ExplodeToSimpleCurves, but what it adds to the output is free: resident results
// are swapped for clones. The caller owns them.
int CopySimpleCurves(AcDbEntity* entity, EntityList& output)
{
    EntityList products;
    ExplodeToSimpleCurves(entity, products);
    for (auto it = products.begin(); it != products.end();) {
        if (!(*it)->isDatabaseResident()) {
            ++it;
            continue;
        }
        AcDbEntity* copy = AcDbEntity::cast((*it)->clone());
        it = products.erase(it);
        // The clone goes in front of the iterator's position, so the loop does not visit it again.
        if (copy != nullptr)
            products.push_front(copy);
    }
    output.splice(output.end(), products);
    return kKrvDone;
}

// The result counts differently by kind: for an external reference it is the growth of the map,
// for an ordinary block the number of entities copied before they are exploded. A block holding
// one polyline of four segments therefore counts 1.
int ExpandBlockReference(const std::vector<AcDbObjectId>& references, const AcDbObjectId& tempBlockId,
                         CSourceCurveMap& mainMap)
{
    int taken = 0;
    bool warned = false;
    for (const AcDbObjectId& id : references) {
        bool copyFailed = false;
        AcDbBlockReference* reference = nullptr;
        if (acdbOpenObject(reference, id, AcDb::kForRead) == Acad::eOk) {
            AcDbBlockTableRecord* record = nullptr;
            if (acdbOpenObject(record, reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk) {
                reference->close();
            } else if (record->isFromExternalReference()) {
                // An external reference with uneven scales contributes no curves.
                if (IsProportional(reference->scaleFactors())) {
                    const std::size_t before = mainMap.Size();
                    ExpandExternalReference(reference, record, mainMap, copyFailed);
                    taken += static_cast<int>(mainMap.Size() - before);
                }
                record->close();
                reference->close();
            } else {
                // Both are closed before the cloning, which opens the reference anew by its id.
                record->close();
                reference->close();
                EntityList products;
                bool copied = false;
                // Without a temporary block nothing is copied, copied stays false, and the
                // reference is reported like a failed copy.
                if (!tempBlockId.isNull())
                    taken += CloneBlockContentsToTempBlock(id, products, copied);
                copyFailed = !copied;
                InsertProducts(products, id, mainMap);
            }
        }
        // A reference whose contents could not be copied would otherwise
        // just measure nothing, and the user would never learn why.
        if (copyFailed && !warned) {
            ShowWarning(L"Error 402-27");
            warned = true;
        }
        ThrowIfAbortRequested();
    }
    return taken;
}

// The reference is cloned into the temporary block and taken apart there, so the one in the
// drawing stays intact. copied turns true once the deep clone succeeds, which lets an empty block
// pass without a warning. The return value counts entities before their final explosion, so it can
// differ from the number added to output.
int CloneBlockContentsToTempBlock(const AcDbObjectId& referenceId, EntityList& output, bool& copied)
{
    copied = false;
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcAxDocLock lock(database);
    if (lock.lockStatus() != Acad::eOk)
        return 0;
    AcDbEntity* reference = nullptr;
    if (acdbOpenObject(reference, referenceId, AcDb::kForRead) != Acad::eOk)
        return 0;
    const bool isReference = reference->isA() == AcDbBlockReference::desc();
    reference->close();
    if (!isReference || g_tempBlockId.isNull() || !g_tempBlockId.isValid())
        return 0;
    EraseTempBlock(false);
    // What an earlier expansion could not erase is not part of this one.
    std::set<AcDbObjectId> handled;
    std::vector<AcDbObjectId> leftovers;
    CollectTempBlockEntityIds(nullptr, leftovers, false);
    handled.insert(leftovers.begin(), leftovers.end());
    AcDbObjectIdArray ids;
    ids.append(referenceId);
    AcDbIdMapping mapping;
    if (database->deepCloneObjects(ids, g_tempBlockId, mapping) != Acad::eOk)
        return 0;
    copied = true;

    EntityList copies;
    // Every pass explodes one reference not met before and copies the
    // entities not copied before.  An entity that cannot be erased is still
    // there on the next pass: counting it again would copy it twice (or
    // explode a stuck reference for ever), so a pass that meets nothing new
    // ends the loop and what is left goes with EraseTempBlock.
    while (TempBlockHasEntities()) {
        // Take a reference A holding a line and a reference B with a circle. The first pass
        // explodes A, which puts the line and B into the block, and copies the line; the second
        // explodes B and copies the circle. The block is then empty and the count is 2.
        bool progressed = false;
        std::vector<AcDbObjectId> references;
        CollectTempBlockEntityIds(AcDbBlockReference::desc(), references, false);
        for (const AcDbObjectId& nested : references) {
            if (!handled.insert(nested).second)
                continue;
            AcDbBlockReference* inner = nullptr;
            if (acdbOpenObject(inner, nested, AcDb::kForRead) == Acad::eOk) {
                inner->explodeToOwnerSpace();
                inner->close();
            }
            // The explosion adds the parts beside the reference and leaves it in place, so it is
            // erased separately.
            EraseObjectById(nested);
            progressed = true;
            // The block's contents have just changed, so the ids are read again before the next
            // reference is handled.
            break;
        }
        std::vector<AcDbObjectId> found;
        CollectTempBlockEntityIds(AcDbBlockReference::desc(), found, true);
        std::vector<AcDbObjectId> others;
        for (const AcDbObjectId& id : found) {
            if (handled.insert(id).second)
                others.push_back(id);
        }
        // Cloning must come before the erasing below, since an erased entity can no longer be
        // opened for copying.
        CloneEntitiesByIds(others, copies);
        for (const AcDbObjectId& id : others)
            EraseObjectById(id);
        if (!progressed && others.empty())
            break;
    }

    const int count = static_cast<int>(copies.size());
    // The copies are free, so the explosion consumes them: each is passed on to output or deleted,
    // and none needs freeing here.
    for (AcDbEntity* copy : copies)
        ExplodeToSimpleCurves(copy, output);
    return count;
}

int CollectTempBlockEntityIds(const AcRxClass* cls, std::vector<AcDbObjectId>& ids, bool exclude)
{
    if (g_tempBlockId.isNull() || !g_tempBlockId.isValid())
        return kKrvFailed;
    AcAxDocLock lock(g_tempBlockId.database());
    if (lock.lockStatus() != Acad::eOk)
        return kKrvDone;
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, g_tempBlockId, AcDb::kForRead) != Acad::eOk)
        return kKrvDone;
    const std::vector<AcDbObjectId> entities = TempBlockEntityIds(*record);
    record->close();
    for (const AcDbObjectId& id : entities) {
        AcDbEntity* entity = nullptr;
        if (id.isErased() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        const bool sameClass = entity->isA() == cls;
        entity->close();
        if (cls == nullptr || sameClass != exclude)
            ids.push_back(id);
    }
    return kKrvDone;
}

// An id that cannot be opened or cloned is skipped, so output may grow by less than the number of
// ids. The caller owns the clones.
int CloneEntitiesByIds(const std::vector<AcDbObjectId>& ids, EntityList& output)
{
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        if (!id.isValid() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbEntity* copy = AcDbEntity::cast(entity->clone());
        entity->close();
        if (copy != nullptr)
            output.push_back(copy);
    }
    return kKrvDone;
}

// Failures are shown as warnings and not returned. A caller finds out only by seeing the entity
// still in its block, which is why CloneBlockContentsToTempBlock remembers the ids it has handled.
void EraseObjectById(const AcDbObjectId& id)
{
    try {
        AcAxDocLock lock(acdbHostApplicationServices()->workingDatabase());
        if (lock.lockStatus() != Acad::eOk)
            return;
        if (!id.isValid()) {
            WriteDebugText((boost::format("\nInvalid ObjectId: %i") % id.asOldId()).str());
            ShowWarning(L"ID IS NOT VALID");
            return;
        }
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) {
            ShowWarning(L"Error 402-26");
            return;
        }
        if (object->upgradeOpen() != Acad::eOk) {
            WriteDebugText((boost::format("\nUpgrade open error: %i") % id.asOldId()).str());
            ShowWarning(L"Error 401-01");
            // A failed upgrade leaves the object open for reading, so it still has to be closed.
            object->close();
            return;
        }
        if (!object->isErased()) {
            if (AcDbEntity* entity = AcDbEntity::cast(object))
                entity->recordGraphicsModified(false);
            if (object->erase() != Acad::eOk)
                ShowWarning(L"Error 400-0014");
        }
        object->close();
    } catch (const std::exception&) {
        ShowWarning(L"SSDell Error!");
    }
}

// Accepts a mix of free and resident entities: the free ones are deleted, the resident ones just
// leave the list.
void DeleteFreeEntities(EntityList& entities)
{
    for (AcDbEntity* entity : entities)
        DeleteIfFree(entity);
    entities.clear();
}
