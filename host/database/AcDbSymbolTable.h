#pragma once
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbObject.h"
#include "host/database/AcDbSymbolTableIterator.h"

class AcDbSymbolTableRecord;

// A table of named records in the order they were added; names match
// whatever the case of their letters.
class HOST_API AcDbSymbolTable : public AcDbObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbSymbolTable);

    Acad::ErrorStatus getAt(const wchar_t* name, AcDbObjectId& id, bool getErased = false) const;
    template <typename R>
    Acad::ErrorStatus getAt(const wchar_t* name, R*& record, AcDb::OpenMode mode, bool openErased = false) const
    {
        record = nullptr;
        AcDbObjectId id;
        const Acad::ErrorStatus es = getAt(name, id, openErased);
        return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
    }
    bool has(const wchar_t* name) const;
    bool has(const AcDbObjectId& id) const;

    // The table must be open for write and resident; the record must be
    // free, of the table's kind, and named uniquely.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);

    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    // Record ids in table order, erased ones included.
    const std::vector<AcDbObjectId>& recordIds() const { return m_records; }

protected:
    AcDbSymbolTable() = default;
    virtual bool acceptsRecord(const AcDbSymbolTableRecord* record) const = 0;

private:
    std::vector<AcDbObjectId> m_records;
};
