/*
 * Declares a symbol table that overrides the record check, so that it takes layer records only.
 */
#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbSymbolTable.h"

// The drawing's layers.
class HOST_API AcDbLayerTable : public AcDbSymbolTable
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbLayerTable);
    AcDbLayerTable() = default;

protected:
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override;
};
