// The database's object model: ids and opening, tables, groups, locked
// layers, block references and the class system.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "host/database/AcAxDocLock.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbBlockTable.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbDictionaryIterator.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbGroup.h"
#include "host/database/AcDbIdMapping.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbSpline.h"
#include "host/database/AcDbText.h"
#include "host/geometry/AcGeParam.h"

namespace
{
// Hands the entity over to the block and returns its id. Both objects are closed before returning,
// so a test must reopen the entity through the id to work on it, in whatever mode it needs. The
// checks are EXPECT because gtest's ASSERT macros can't be used in a function that returns a
// value.
AcDbObjectId AppendTo(const AcDbObjectId& block, AcDbEntity* entity)
{
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(record->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    record->close();
    return id;
}

// The name is set before add because add receives no key: the table takes it from the record.
// Record and table are closed again so that a test can reopen either one for write.
AcDbObjectId AddBlock(AcDbDatabase& db, const wchar_t* name)
{
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForWrite);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
}

// The lock flag is set while the record is still being built, so the layer is locked from the
// moment it enters the table. AppendTo can still put a new entity on such a layer; it is a later
// open for write that is refused.
AcDbObjectId AddLayer(AcDbDatabase& db, const wchar_t* name, bool locked)
{
    AcDbLayerTable* table = nullptr;
    db.getLayerTable(table, AcDb::kForWrite);
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    record->setIsLocked(locked);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
}

}

namespace dbtest
{
// A class of another application named like one of the entity names the
// plug-in always explodes; its explode yields two lines.
class AeccDbFeatureLine : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AeccDbFeatureLine);
    AeccDbFeatureLine() = default;
    // The two lines are created with new and belong to no database, so whoever calls explode has
    // to delete them.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override
    {
        entities.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
        entities.append(new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)));
        return Acad::eOk;
    }
    // The class has no data of its own, so a default-built object serves as the copy.
    AcDbObject* clone() const override { return new AeccDbFeatureLine; }
};
HOST_RX_DEFINE_MEMBERS(AeccDbFeatureLine, AcDbEntity)
}

using dbtest::AeccDbFeatureLine;

// Takes one line through its open states: two readers, one reader, writer, erased, and then
// reopened although erased. Each step relies on the opens and closes before it, so the order
// matters.
TEST(AcDbDatabase, IdsOpenReadersOrOneWriter)
{
    AcDbDatabase db;
    const AcDbObjectId id = AppendTo(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    EXPECT_TRUE(id.isValid());
    EXPECT_FALSE(AcDbObjectId::kNull.isValid());
    EXPECT_TRUE(AcDbObjectId::kNull.isNull());
    // The handle leads back to the same id, so the database can look up an object by either.
    EXPECT_EQ(db.getObjectId(id.handle()), id);

    AcDbObject* first = nullptr;
    AcDbObject* second = nullptr;
    AcDbObject* writer = nullptr;
    ASSERT_EQ(acdbOpenObject(first, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(second, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(acdbOpenObject(writer, id, AcDb::kForWrite), Acad::eWasOpenForRead);
    // Being open for read is not enough to upgrade: the second reader still holds the object, so
    // the result is the same as for a fresh open for write.
    EXPECT_EQ(first->upgradeOpen(), Acad::eWasOpenForRead);
    second->close();
    // With the second reader closed, first is the sole opener and can become the writer without
    // closing in between.
    EXPECT_EQ(first->upgradeOpen(), Acad::eOk);
    // Exclusion works the other way too: while a writer has the object, even a read is refused.
    EXPECT_EQ(acdbOpenObject(second, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    EXPECT_EQ(first->ownerId(), db.modelSpaceId());
    EXPECT_EQ(first->erase(), Acad::eOk);
    first->close();
    // Erasing marks the object but leaves the id usable: the id can still be asked for its state,
    // and the object can still be opened by a caller that asks for erased ones.
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(acdbOpenObject(first, id, AcDb::kForRead), Acad::eWasErased);
    // The fourth argument admits erased objects; without it the same call has just returned
    // eWasErased.
    ASSERT_EQ(acdbOpenObject(first, id, AcDb::kForRead, true), Acad::eOk);
    first->close();

    AcDbCircle* circle = nullptr;
    // Erased objects are admitted here so that the mismatch between line and circle is what gets
    // reported, not the erased state. The pointer stays null on failure.
    EXPECT_EQ(acdbOpenObject(circle, id, AcDb::kForRead, true), Acad::eWrongObjectType);
    EXPECT_EQ(circle, nullptr);
}

TEST(AcDbDatabase, ResidentObjectOpenForReadRefusesChanges)
{
    AcDbDatabase db;
    const AcDbObjectId id = AppendTo(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    // Changes report the missing write access through their status instead of throwing, so a
    // caller that ignores the result would not notice that nothing was changed.
    EXPECT_EQ(line->setEndPoint(AcGePoint3d(5, 0, 0)), Acad::eNotOpenForWrite);
    EXPECT_EQ(line->erase(), Acad::eNotOpenForWrite);
    line->close();
    // No layer was ever set on this line, so it reports layer 0.
    EXPECT_STREQ(line->layer(), L"0");
}

TEST(AcDbDatabase, EntitiesOnLockedLayersCannotBeChanged)
{
    AcDbDatabase db;
    const AcDbObjectId layer = AddLayer(db, L"Frame", true);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    // The layer was added as "Frame" and is named here in another case; the layerId check below
    // shows that both spellings reach the same record.
    line->setLayer(L"frame");
    const AcDbObjectId id = AppendTo(db.modelSpaceId(), line);
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOnLockedLayer);
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->layerId(), layer);
    // Upgrading meets the same lock check as opening for write, so a read open is no way round a
    // locked layer.
    EXPECT_EQ(entity->upgradeOpen(), Acad::eOnLockedLayer);
    entity->close();

    AcDbLayerTableRecord* record = nullptr;
    // The lock covers the entities on the layer, not the layer record, which can be opened for
    // write to clear the flag.
    ASSERT_EQ(acdbOpenObject(record, layer, AcDb::kForWrite), Acad::eOk);
    record->setIsLocked(false);
    record->close();
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(entity->erase(), Acad::eOk);
    entity->close();
}

TEST(AcDbDatabase, TablesFindNamesWhateverTheirCase)
{
    AcDbDatabase db;
    const AcDbObjectId block = AddBlock(db, L"Krv_Tmp_Btr_1");
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId found;
    EXPECT_EQ(table->getAt(L"KRV_TMP_BTR_1", found), Acad::eOk);
    EXPECT_EQ(found, block);
    auto* duplicate = new AcDbBlockTableRecord;
    duplicate->setName(L"krv_tmp_btr_1");
    EXPECT_EQ(table->add(duplicate), Acad::eDuplicateKey);
    // A refused add takes no ownership, so the caller still has to delete the record. The same
    // goes for the layer record below.
    delete duplicate;
    auto* notABlock = new AcDbLayerTableRecord;
    notABlock->setName(L"Layer");
    EXPECT_EQ(table->add(notABlock), Acad::eWrongObjectType);
    delete notABlock;

    std::vector<std::wstring> names;
    AcDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(it->getRecord(record, AcDb::kForRead), Acad::eOk);
        // The name is copied into a wstring while the record is open, so the list does not depend
        // on the record afterwards.
        names.emplace_back(record->getName());
        record->close();
    }
    // newIterator allocates the iterator and the caller deletes it.
    delete it;
    table->close();
    // A new database already holds the model and paper space blocks. The added block keeps the
    // case it was created with, and neither refused record left an entry.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"*Model_Space", L"*Paper_Space", L"Krv_Tmp_Btr_1"}));

    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    record->erase();
    record->close();
    ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    // An erased record stops being found by name even though nothing removed it from the table
    // explicitly.
    EXPECT_FALSE(table->has(L"Krv_Tmp_Btr_1"));
    table->close();
}

TEST(AcDbDatabase, AnonymousGroupsLeaveTheirKeyFree)
{
    AcDbDatabase db;
    std::vector<AcDbObjectId> groups;
    // All three rounds store their group under the same key. This works because setAnonymous moves
    // the entry to a generated name and frees the key; otherwise each setAt would replace and
    // erase the group of the round before.
    for (int region = 0; region < 3; ++region) {
        const AcDbObjectId a = AppendTo(db.modelSpaceId(), new AcDbText(AcGePoint3d(region, 0, 0), L"1"));
        const AcDbObjectId b = AppendTo(db.modelSpaceId(), new AcDbText(AcGePoint3d(region, 1, 0), L"2"));
        AcDbDictionary* dictionary = nullptr;
        ASSERT_EQ(db.getGroupDictionary(dictionary, AcDb::kForWrite), Acad::eOk);
        auto* group = new AcDbGroup;
        AcDbObjectId id;
        ASSERT_EQ(dictionary->setAt(L"TmpGroupName", group, id), Acad::eOk);
        dictionary->close();
        // setAt leaves the new group open, so it can still be renamed and filled here before it is
        // closed.
        group->setAnonymous();
        group->append(a);
        group->append(b);
        group->close();
        groups.push_back(id);
    }
    AcDbDictionary* dictionary = nullptr;
    ASSERT_EQ(db.getGroupDictionary(dictionary, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(dictionary->numEntries(), 3);
    EXPECT_FALSE(dictionary->has(L"TmpGroupName"));
    std::vector<std::wstring> keys;
    AcDbDictionaryIterator* it = dictionary->newIterator();
    for (; !it->done(); it->next())
        keys.emplace_back(it->name());
    delete it;
    dictionary->close();
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"*A1", L"*A2", L"*A3"}));
    for (const AcDbObjectId& id : groups) {
        EXPECT_FALSE(id.isErased());
        AcDbGroup* group = nullptr;
        ASSERT_EQ(acdbOpenObject(group, id, AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(group->isAnonymous());
        EXPECT_EQ(group->numEntities(), 2);
        group->close();
    }
}

// Keys are compared without regard to case, so "g" hits the entry stored as "G". The dictionary
// keeps one entry and the group it held before is erased, in contrast to the anonymous groups
// above.
TEST(AcDbDatabase, NamedGroupUnderAnExistingKeyReplacesIt)
{
    AcDbDatabase db;
    AcDbDictionary* dictionary = nullptr;
    db.getGroupDictionary(dictionary, AcDb::kForWrite);
    auto* first = new AcDbGroup;
    auto* second = new AcDbGroup;
    AcDbObjectId a;
    AcDbObjectId b;
    dictionary->setAt(L"G", first, a);
    first->close();
    dictionary->setAt(L"g", second, b);
    second->close();
    EXPECT_EQ(dictionary->numEntries(), 1);
    dictionary->close();
    EXPECT_TRUE(a.isErased());
    EXPECT_FALSE(b.isErased());
}

TEST(AcDbDatabase, NestedReferenceExplodesOneLevelPerRound)
{
    AcDbDatabase db;
    const AcDbObjectId inner = AddBlock(db, L"Inner");
    AppendTo(inner, new AcDbCircle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 0.5));
    const AcDbObjectId outer = AddBlock(db, L"Outer");
    AppendTo(outer, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
    auto* nested = new AcDbBlockReference(AcGePoint3d(10, 0, 0), inner);
    nested->setScaleFactors(AcGeScale3d(2.0));
    AppendTo(outer, nested);
    auto* reference = new AcDbBlockReference(AcGePoint3d(0, 100, 0), outer);
    reference->setRotation(AcGeParam::kPi / 2.0);
    const AcDbObjectId refId = AppendTo(db.modelSpaceId(), reference);

    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForRead), Acad::eOk);
    AcDbVoidPtrArray round1;
    ASSERT_EQ(ref->explode(round1), Acad::eOk);
    ref->close();
    // One product for each entity in the outer block: its circle and the nested reference, which
    // comes out whole. A caller that wants plain geometry has to explode again until no references
    // are left.
    ASSERT_EQ(round1.length(), 2);
    // The array holds untyped pointers, so each goes back to AcRxObject first and then through the
    // class's own cast, which gives null for another type. The unique_ptr takes ownership, since
    // the products are in no database.
    std::unique_ptr<AcDbCircle> circle(AcDbCircle::cast(static_cast<AcRxObject*>(round1[0])));
    std::unique_ptr<AcDbBlockReference> next(AcDbBlockReference::cast(static_cast<AcRxObject*>(round1[1])));
    ASSERT_TRUE(circle && next);
    EXPECT_LT(circle->center().distanceTo(AcGePoint3d(0, 100, 0)), 1e-12);
    AcDbVoidPtrArray round2;
    // The nested reference already carries the outer rotation and offset, so exploding it on its
    // own gives final positions.
    ASSERT_EQ(next->explode(round2), Acad::eOk);
    ASSERT_EQ(round2.length(), 1);
    std::unique_ptr<AcDbCircle> deep(AcDbCircle::cast(static_cast<AcRxObject*>(round2[0])));
    ASSERT_NE(deep, nullptr);
    // Inner (1, 0) scaled 2 and moved to (10, 0): (12, 0); turned a quarter
    // and moved to (0, 100): (0, 112).
    EXPECT_LT(deep->center().distanceTo(AcGePoint3d(0, 112, 0)), 1e-12);
    // Radius 0.5 in the inner block, doubled by the nested reference; the outer one does not
    // scale.
    EXPECT_NEAR(deep->radius(), 1.0, 1e-12);
}

TEST(AcDbDatabase, MirroredAndNonUniformReferences)
{
    AcDbDatabase db;
    const AcDbObjectId block = AddBlock(db, L"B");
    AppendTo(block, new AcDbArc(AcGePoint3d(2, 0, 0), 1.0, 0.0, AcGeParam::kPi / 2.0));
    auto* mirrored = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
    // The arc runs from (3, 0) to (2, 1) around (2, 0). Negating x gives (-3, 0) and (-2, 1),
    // which is a clockwise run seen from +Z. Start and end keep their roles because the normal
    // flips to -Z.
    mirrored->setScaleFactors(AcGeScale3d(-1.0, 1.0, 1.0));
    AcDbVoidPtrArray products;
    ASSERT_EQ(mirrored->explode(products), Acad::eOk);
    std::unique_ptr<AcDbArc> arc(AcDbArc::cast(static_cast<AcRxObject*>(products[0])));
    ASSERT_NE(arc, nullptr);
    AcGePoint3d a;
    AcGePoint3d b;
    arc->getStartPoint(a);
    arc->getEndPoint(b);
    EXPECT_LT(a.distanceTo(AcGePoint3d(-3, 0, 0)), 1e-12);
    EXPECT_LT(b.distanceTo(AcGePoint3d(-2, 1, 0)), 1e-12);
    EXPECT_TRUE(arc->normal().isCodirectionalTo(AcGeVector3d(0, 0, -1)));
    // This reference was never appended to a block, so the test owns it; explode works all the
    // same.
    delete mirrored;

    auto* stretched = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
    // Stretching y alone turns the circular arc into an elliptical one, so the product changes
    // class. Its end point (2, 1) goes to (2, 2).
    stretched->setScaleFactors(AcGeScale3d(1.0, 2.0, 1.0));
    products.removeAll();
    ASSERT_EQ(stretched->explode(products), Acad::eOk);
    std::unique_ptr<AcDbEllipse> ellipse(AcDbEllipse::cast(static_cast<AcRxObject*>(products[0])));
    ASSERT_NE(ellipse, nullptr);
    ellipse->getEndPoint(b);
    EXPECT_LT(b.distanceTo(AcGePoint3d(2, 2, 0)), 1e-12);
    delete stretched;

    const AcDbObjectId bulged = AddBlock(db, L"Bulged");
    auto* poly = new AcDbPolyline;
    // A bulge of 1 makes the segment a half circle. A polyline can hold circular arcs but not
    // elliptical ones, so a scale of 3 in y alone is refused.
    poly->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
    poly->addVertexAt(1, AcGePoint2d(1, 0));
    AppendTo(bulged, poly);
    AcDbBlockReference refusing(AcGePoint3d(0, 0, 0), bulged);
    refusing.setScaleFactors(AcGeScale3d(1.0, 3.0, 1.0));
    products.removeAll();
    EXPECT_EQ(refusing.explode(products), Acad::eCannotScaleNonUniformly);
    // A refused explode adds nothing to the array, so there is nothing to free.
    EXPECT_TRUE(products.isEmpty());
}

TEST(AcDbDatabase, DeepCloneAndExplodeToOwnerSpace)
{
    AcDbDatabase db;
    const AcDbObjectId block = AddBlock(db, L"B");
    AppendTo(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId ref = AppendTo(db.modelSpaceId(), new AcDbBlockReference(AcGePoint3d(5, 5, 0), block));
    const AcDbObjectId temp = AddBlock(db, L"Temp");
    AcDbObjectIdArray ids;
    ids.append(ref);
    AcDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects(ids, temp, map), Acad::eOk);
    // The pair goes in with the source id as key, and compute fills in the id of its clone.
    AcDbIdPair pair{ref, AcDbObjectId()};
    ASSERT_TRUE(map.compute(pair));
    AcDbBlockReference* copy = nullptr;
    ASSERT_EQ(acdbOpenObject(copy, pair.value, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(copy->ownerId(), temp);
    // Here the products go straight into the block that owns the reference, with no array for the
    // caller to handle. Opening the copy for read is enough.
    EXPECT_EQ(copy->explodeToOwnerSpace(), Acad::eOk);
    copy->close();
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, temp, AcDb::kForRead), Acad::eOk);
    // The exploded copy is not erased: it stays as the first entity and the new line follows it.
    // The line's end (1, 0) is moved by (5, 5) to (6, 5).
    ASSERT_EQ(record->entityIds().size(), 2u);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, record->entityIds()[1], AcDb::kForRead), Acad::eOk);
    EXPECT_LT(line->endPoint().distanceTo(AcGePoint3d(6, 5, 0)), 1e-12);
    line->close();
    record->close();
}

TEST(AcDbDatabase, ExactClassAndKindTests)
{
    AcDbArc arc;
    AcDbPolyline poly;
    AeccDbFeatureLine feature;
    EXPECT_TRUE(arc.isKindOf(AcDbCurve::desc()));
    // An arc is a curve but not a kind of circle, so code that handles both must test for each
    // class.
    EXPECT_FALSE(arc.isKindOf(AcDbCircle::desc()));
    EXPECT_EQ(AcDbCircle::cast(&arc), nullptr);
    EXPECT_EQ(arc.isA(), AcDbArc::desc());
    EXPECT_TRUE(poly.isKindOf(AcDbCurve::desc()));
    EXPECT_STREQ(poly.isA()->name(), L"AcDbPolyline");
    // The feature line derives from AcDbEntity directly, so a test for curves misses it although
    // the pieces it explodes into are curves.
    EXPECT_EQ(AcDbCurve::cast(&feature), nullptr);
    EXPECT_STREQ(feature.isA()->name(), L"AeccDbFeatureLine");
    AcDbVoidPtrArray products;
    ASSERT_EQ(feature.explode(products), Acad::eOk);
    for (void* item : products) {
        EXPECT_NE(AcDbCurve::cast(static_cast<AcRxObject*>(item)), nullptr);
        delete static_cast<AcDbEntity*>(item);
    }
    AcDbSpline spline;
    EXPECT_EQ(spline.explode(products), Acad::eNotApplicable);
}

TEST(AcDbDatabase, DocumentLocksAreReentrantOnAnyThread)
{
    AcDbDatabase db;
    // Declared after the database, so it is destroyed first and gives its lock back while the
    // database still exists.
    AcAxDocLock outer(&db);
    ASSERT_EQ(outer.lockStatus(), Acad::eOk);
    AcDbObjectId id;
    // The worker asks for its locks while the main thread holds one and waits in join. A lock
    // bound to a single thread would refuse or hang here.
    std::thread worker([&] {
        AcAxDocLock lock(&db);
        AcAxDocLock again(&db);
        if (lock.lockStatus() == Acad::eOk && again.lockStatus() == Acad::eOk)
            id = AppendTo(db.modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    });
    worker.join();
    // The id stays null if either lock was refused, so this also checks both statuses from the
    // worker. Reading it is sound because join has finished the worker.
    EXPECT_TRUE(id.isValid());
    // The worker's two locks went with the end of the lambda, which leaves the outer one.
    EXPECT_EQ(db.documentLockCount(), 1);
}

TEST(AcDbDatabase, ARefusedLockIsNotHeldAndNeedsNoUnlock)
{
    AcDbDatabase db;
    AcAxDocLock held(&db);
    // Refusal applies to requests made from now on; the lock already held still counts.
    db.setDocumentLocksRefused(true);
    {
        // The inner scope makes the destructor run before the next count. If it released a lock it
        // never got, the count would drop to 0.
        AcAxDocLock refused(&db);
        EXPECT_EQ(refused.lockStatus(), Acad::eLockViolation);
        EXPECT_EQ(db.documentLockCount(), 1);
    }
    // The refused lock gave nothing back: the one held stays.
    EXPECT_EQ(db.documentLockCount(), 1);
    db.setDocumentLocksRefused(false);
    AcAxDocLock again(&db);
    EXPECT_EQ(again.lockStatus(), Acad::eOk);
    // The held lock plus the new one: requests count again once refusal is switched off.
    EXPECT_EQ(db.documentLockCount(), 2);
}
