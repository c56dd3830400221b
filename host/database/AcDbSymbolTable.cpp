/*
 * Keeps the ids of named records in the order they were added and finds a name by scanning them.
 * Names are read from the records themselves, so a renamed record needs no update here. Adding
 * runs through all checks before the database takes the record, and only then is the id listed.
 * Erased records keep their place in the list and are passed over unless asked for.
 */
#include "host/database/AcDbSymbolTable.h"
#include "host/database/AcDbObjectSlot.h"

#include "host/database/AcDbSymbolTableRecord.h"
#include "host/database/DbText.h"

HOST_RX_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)

Acad::ErrorStatus AcDbSymbolTable::getAt(const wchar_t* name, AcDbObjectId& id, bool getErased) const
{
    id.setNull();
    if (name == nullptr)
        return Acad::eInvalidInput;
    for (const AcDbObjectId& record : m_records) {
        // The validity test comes first because the slot's object is read below. With getErased,
        // the first match in table order wins, erased or not.
        if (!record.isValid() || (record.isErased() && !getErased))
            continue;
        const auto* object = AcDbSymbolTableRecord::cast(record.slot()->object);
        if (object != nullptr && DbText::equalNoCase(object->getName(), name)) {
            id = record;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

bool AcDbSymbolTable::has(const wchar_t* name) const
{
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(const AcDbObjectId& id) const
{
    for (const AcDbObjectId& record : m_records)
        if (record == id && !record.isErased())
            return true;
    return false;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record)
{
    // Cleared first, so that each check that refuses leaves a null id.
    id.setNull();
    if (record == nullptr)
        return Acad::eNullPtr;
    if (!isDatabaseResident())
        return Acad::eNotInDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (record->isDatabaseResident())
        return Acad::eAlreadyInDb;
    if (!acceptsRecord(record))
        return Acad::eWrongObjectType;
    if (*record->getName() == L'\0')
        return Acad::eInvalidInput;
    // Erased records do not count here, so their names can be used again.
    if (has(record->getName()))
        return Acad::eDuplicateKey;
    // The database must come first, since it supplies the id to be listed; if it fails, the table
    // is unchanged.
    const Acad::ErrorStatus es = database()->addAcDbObject(id, record);
    if (es != Acad::eOk)
        return es;
    record->setOwnerId(objectId());
    m_records.push_back(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record)
{
    AcDbObjectId id;
    return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const
{
    // The caller has to delete the iterator.
    iterator = new AcDbSymbolTableIterator(m_records, atBeginning, skipDeleted);
    return Acad::eOk;
}
