/*
 * Restricts the table to block records by refusing any record that fails the cast.
 */
#include "host/database/AcDbBlockTable.h"

#include "host/database/AcDbBlockTableRecord.h"

HOST_RX_DEFINE_MEMBERS(AcDbBlockTable, AcDbSymbolTable)

bool AcDbBlockTable::acceptsRecord(const AcDbSymbolTableRecord* record) const
{
    return AcDbBlockTableRecord::cast(record) != nullptr;
}
