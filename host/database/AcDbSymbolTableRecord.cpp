/*
 * Holds a record's name and checks a new one against the table that owns the record.
 */
#include "host/database/AcDbSymbolTableRecord.h"

#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbSymbolTable.h"

HOST_RX_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const wchar_t*& name) const
{
    // Points into m_name, so it holds only until the name changes or the record is destroyed.
    name = m_name.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const wchar_t* name)
{
    Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (name == nullptr || *name == L'\0')
        return Acad::eInvalidInput;
    AcDbSymbolTable* table = nullptr;
    // Without a table to open, the name goes unchecked; AcDbSymbolTable::add checks it later.
    if (acdbOpenObject(table, ownerId(), AcDb::kForRead) == Acad::eOk) {
        AcDbObjectId other;
        // Finding the record itself is no clash, so "Wall" can become "WALL".
        const bool taken = table->getAt(name, other) == Acad::eOk && other != objectId();
        table->close();
        if (taken)
            return Acad::eDuplicateKey;
    }
    m_name = name;
    return Acad::eOk;
}
