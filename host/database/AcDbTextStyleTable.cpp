/*
 * Limits the table to text style records: the cast gives null for another class, and acceptsRecord
 * answers false.
 */
#include "host/database/AcDbTextStyleTable.h"

#include "host/database/AcDbTextStyleTableRecord.h"

HOST_RX_DEFINE_MEMBERS(AcDbTextStyleTable, AcDbSymbolTable)

bool AcDbTextStyleTable::acceptsRecord(const AcDbSymbolTableRecord* record) const
{
    return AcDbTextStyleTableRecord::cast(record) != nullptr;
}
