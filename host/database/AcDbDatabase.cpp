/*
 * Keeps a drawing's objects in two parallel deques, one of slots and one of owning object
 * pointers, and hands out ids that point at the slots. Adding an object gives it a slot and leaves
 * it open for write; later opens go through openObject, which checks the slot's erased flag and
 * the object's reader and writer marks under one recursive mutex. The free functions find the
 * database through the id, so callers need not know which drawing an object belongs to. A
 * process-wide pointer selects the working database, with a lazily built default behind it.
 */
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbObjectSlot.h"

#include <atomic>
#include <cmath>

#include "host/database/AcDbBlockTable.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbEntity.h"
#include "host/database/AcDbIdMapping.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/database/AcDbTableStyle.h"
#include "host/database/AcDbTextStyleTable.h"
#include "host/database/AcDbTextStyleTableRecord.h"

namespace
{
// Adds a free object and closes it again; only for the default drawing.
AcDbObjectId AddClosed(AcDbDatabase& database, AcDbObject* object)
{
    // addAcDbObject leaves the object open for write, so without the close the next open would
    // answer eWasOpenForWrite.
    AcDbObjectId id;
    database.addAcDbObject(id, object);
    object->close();
    return id;
}

AcDbObjectId AddRecord(AcDbSymbolTable* table, AcDbSymbolTableRecord* record, const wchar_t* name)
{
    record->setName(name);
    AcDbObjectId id;
    table->add(id, record);
    record->close();
    return id;
}

// Null stands for the default drawing; a database set here is not owned.
std::atomic<AcDbDatabase*> g_workingDatabase{nullptr};
}

AcDbDatabase::AcDbDatabase(bool buildDefault)
{
    // Without the default drawing the table ids stay null, and the table getters fail with
    // eNullObjectId.
    if (buildDefault)
        buildDefaultDrawing();
}

AcDbDatabase::~AcDbDatabase()
{
    // Objects hold raw pointers to their slots, so the slots must outlive them.
    m_objects.clear();
    m_slots.clear();
    // Resets the working database only if it is this one. The exchange overwrites its first
    // argument when the comparison fails, hence the local copy of this.
    AcDbDatabase* self = this;
    g_workingDatabase.compare_exchange_strong(self, nullptr);
}

void AcDbDatabase::buildDefaultDrawing()
{
    // The containers come first because the getters below open them through these ids.
    m_blockTable = AddClosed(*this, new AcDbBlockTable);
    m_layerTable = AddClosed(*this, new AcDbLayerTable);
    m_textStyleTable = AddClosed(*this, new AcDbTextStyleTable);
    m_groupDictionary = AddClosed(*this, new AcDbDictionary);
    m_tableStyleDictionary = AddClosed(*this, new AcDbDictionary);

    AcDbBlockTable* blocks = nullptr;
    getBlockTable(blocks, AcDb::kForWrite);
    m_modelSpace = AddRecord(blocks, new AcDbBlockTableRecord, ACDB_MODEL_SPACE);
    AddRecord(blocks, new AcDbBlockTableRecord, ACDB_PAPER_SPACE);
    blocks->close();

    AcDbLayerTable* layers = nullptr;
    getLayerTable(layers, AcDb::kForWrite);
    m_clayer = AddRecord(layers, new AcDbLayerTableRecord, L"0");
    layers->close();

    AcDbTextStyleTable* styles = nullptr;
    getTextStyleTable(styles, AcDb::kForWrite);
    m_textstyle = AddRecord(styles, new AcDbTextStyleTableRecord, L"Standard");
    styles->close();

    // This comes after the text styles because the table style refers to m_textstyle, which must
    // already be set.
    AcDbDictionary* tableStyles = nullptr;
    getTableStyleDictionary(tableStyles, AcDb::kForWrite);
    auto* standard = new AcDbTableStyle;
    standard->setTextStyle(m_textstyle);
    tableStyles->setAt(L"Standard", standard, m_tablestyle);
    standard->close();
    tableStyles->close();
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode)
{
    // The table follows the usual open rules: the caller closes it, and a second open while it is
    // open for write fails.
    return acdbOpenObject(table, m_blockTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode)
{
    return acdbOpenObject(table, m_layerTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode)
{
    return acdbOpenObject(table, m_textStyleTable, mode);
}

Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode)
{
    return acdbOpenObject(dictionary, m_groupDictionary, mode);
}

Acad::ErrorStatus AcDbDatabase::getTableStyleDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode)
{
    return acdbOpenObject(dictionary, m_tableStyleDictionary, mode);
}

Acad::ErrorStatus AcDbDatabase::setClayer(const AcDbObjectId& layer)
{
    // The tests on the id run before slot() is dereferenced. The cast looks at the object without
    // opening it, so a layer that is currently open for write can still be made current.
    if (layer.database() != this || !layer.isValid() || layer.isErased() ||
        AcDbLayerTableRecord::cast(layer.slot()->object) == nullptr)
        return Acad::eInvalidInput;
    m_clayer = layer;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setTextstyle(const AcDbObjectId& style)
{
    if (style.database() != this || !style.isValid() || style.isErased() ||
        AcDbTextStyleTableRecord::cast(style.slot()->object) == nullptr)
        return Acad::eInvalidInput;
    m_textstyle = style;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setTablestyle(const AcDbObjectId& style)
{
    if (style.database() != this || !style.isValid() || style.isErased() ||
        AcDbTableStyle::cast(style.slot()->object) == nullptr)
        return Acad::eInvalidInput;
    m_tablestyle = style;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::setTextsize(double size)
{
    // The finite test is needed for NaN, which would pass the comparison with zero.
    if (!std::isfinite(size) || size <= 0.0)
        return Acad::eInvalidInput;
    m_textsize = size;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object)
{
    // On either failure below, id is null and the caller still owns the object.
    id.setNull();
    if (object == nullptr)
        return Acad::eNullPtr;
    if (object->isDatabaseResident())
        return Acad::eAlreadyInDb;
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    auto slot = std::make_unique<AcDbObjectSlot>();
    slot->database = this;
    slot->object = object;
    // Numbering and push_back happen under the same lock, which keeps handle n at m_slots[n - 1];
    // getObjectId depends on this.
    slot->handle = m_nextHandle++;
    object->m_slot = slot.get();
    object->m_writer = true;
    object->m_readers = 0;
    id = AcDbObjectId(slot.get());
    m_slots.push_back(std::move(slot));
    m_objects.emplace_back(object);
    // The hook runs last, when the object already has its slot and owner. The mutex is still held,
    // but being recursive it lets the hook call back into this database.
    object->subAddedToDatabase(this);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::openObject(AcDbObject*& object, const AcDbObjectId& id, AcDb::OpenMode mode,
                                           bool openErased)
{
    object = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    if (id.database() != this || !id.isValid())
        return Acad::eWrongDatabase;
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    AcDbObjectSlot* slot = id.slot();
    if (slot->erased && !openErased)
        return Acad::eWasErased;
    AcDbObject* target = slot->object;
    // A writer excludes everyone, while readers only exclude a writer: with m_readers at 2, a
    // third read open succeeds and a write open answers eWasOpenForRead.
    if (target->m_writer)
        return Acad::eWasOpenForWrite;
    if (mode == AcDb::kForWrite) {
        if (target->m_readers > 0)
            return Acad::eWasOpenForRead;
        // The object can refuse to be written. It is asked before m_writer is set, so a refusal
        // leaves its open state unchanged.
        const Acad::ErrorStatus es = target->subOpen(mode);
        if (es != Acad::eOk)
            return es;
        target->m_writer = true;
    } else {
        ++target->m_readers;
    }
    object = target;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, const AcDbObjectId& owner,
                                                 AcDbIdMapping& map)
{
    AcDbBlockTableRecord* record = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(record, owner, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    // Stops at the first failure without undoing earlier copies. If the second of three ids is
    // erased, the first copy stays in the record and in map, and the result is eWasErased.
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* source = nullptr;
        es = acdbOpenAcDbEntity(source, id, AcDb::kForRead);
        if (es != Acad::eOk)
            break;
        AcDbEntity* copy = AcDbEntity::cast(source->clone());
        source->close();
        if (copy == nullptr) {
            es = Acad::eNotApplicable;
            break;
        }
        AcDbObjectId copyId;
        es = record->appendAcDbEntity(copyId, copy);
        if (es != Acad::eOk) {
            // Relies on a failed append not having taken ownership of the copy.
            delete copy;
            break;
        }
        copy->close();
        map.assign(AcDbIdPair{id, copyId});
    }
    record->close();
    return es;
}

AcDbObjectId AcDbDatabase::getObjectId(std::uint64_t handle) const
{
    // Erased objects are found too. With three slots, handle 3 gives m_slots[2] and handle 4 a
    // null id; zero is tested separately because subtracting one would wrap.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // Handles are given out in slot order from 1, so the handle is the
    // position plus one.
    if (handle == 0 || handle > m_slots.size())
        return AcDbObjectId();
    return AcDbObjectId(m_slots[static_cast<std::size_t>(handle - 1)].get());
}

AcDbObjectIdArray AcDbDatabase::allObjectIds() const
{
    // The result is a snapshot, so objects may be added while the caller walks it.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    AcDbObjectIdArray ids;
    for (const auto& slot : m_slots)
        ids.append(AcDbObjectId(slot.get()));
    return ids;
}

bool AcDbDatabase::lockDocument()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // A refused call adds nothing to the count, so it must not be paired with unlockDocument: that
    // would release another holder's lock.
    if (m_locksRefused)
        return false;
    ++m_lockCount;
    return true;
}

void AcDbDatabase::unlockDocument()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // Surplus unlocks are ignored, so the count never goes below zero.
    if (m_lockCount > 0)
        --m_lockCount;
}

int AcDbDatabase::documentLockCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_lockCount;
}

void AcDbDatabase::setDocumentLocksRefused(bool refused)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // Affects later lock calls only; locks already counted stay until they are released.
    m_locksRefused = refused;
}

bool AcDbDatabase::documentLocksRefused() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_locksRefused;
}

Acad::ErrorStatus acdbOpenObject(AcDbObject*& object, const AcDbObjectId& id, AcDb::OpenMode mode, bool openErased)
{
    object = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    if (!id.isValid())
        return Acad::eWrongDatabase;
    // Dispatching to the id's own database means objects outside the working database open as
    // well.
    return id.database()->openObject(object, id, mode, openErased);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, const AcDbObjectId& id, AcDb::OpenMode mode,
                                     bool openErased)
{
    // Resolves to the template overload, which closes an object that is not an entity and answers
    // eWrongObjectType.
    return acdbOpenObject(entity, id, mode, openErased);
}

AcDbDatabase* acdbWorkingDatabase()
{
    // The default is never stored in g_workingDatabase, so returning to null later yields the same
    // default drawing. Its static initialisation runs once even when threads race here.
    AcDbDatabase* current = g_workingDatabase.load();
    if (current != nullptr)
        return current;
    // The default drawing lives as long as the process, as the host's
    // first document does.
    static AcDbDatabase* s_default = new AcDbDatabase(true);
    return s_default;
}

void acdbSetWorkingDatabase(AcDbDatabase* database)
{
    // The previous database is not deleted. If the new one is destroyed while still set, its
    // destructor puts null back.
    g_workingDatabase.store(database);
}
