#pragma once
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbObjectId.h"

// Walks the records of a symbol table in table order.  It walks the records
// the table had when the iterator was made.
class HOST_API AcDbSymbolTableIterator
{
public:
    AcDbSymbolTableIterator(std::vector<AcDbObjectId> records, bool atBeginning, bool skipDeleted);

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;

    template <typename R>
    Acad::ErrorStatus getRecord(R*& record, AcDb::OpenMode mode, bool openErased = false) const
    {
        record = nullptr;
        if (done())
            return Acad::eInvalidIndex;
        return acdbOpenObject(record, m_records[static_cast<std::size_t>(m_position)], mode, openErased);
    }

private:
    void skip(bool forward, bool skipDeleted);

    std::vector<AcDbObjectId> m_records;
    long m_position = 0;
};

typedef AcDbSymbolTableIterator AcDbBlockTableIterator;
typedef AcDbSymbolTableIterator AcDbLayerTableIterator;
typedef AcDbSymbolTableIterator AcDbTextStyleTableIterator;
