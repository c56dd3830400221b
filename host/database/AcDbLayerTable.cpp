/*
 * Admits a record only when its runtime cast to AcDbLayerTableRecord gives a non-null pointer.
 */
#include "host/database/AcDbLayerTable.h"

#include "host/database/AcDbLayerTableRecord.h"

HOST_RX_DEFINE_MEMBERS(AcDbLayerTable, AcDbSymbolTable)

bool AcDbLayerTable::acceptsRecord(const AcDbSymbolTableRecord* record) const
{
    return AcDbLayerTableRecord::cast(record) != nullptr;
}
