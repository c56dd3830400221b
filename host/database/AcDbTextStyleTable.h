/*
 * Declares a symbol table that adds to its base a test of which records it accepts.
 */
#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbSymbolTable.h"

// The drawing's text styles.
class HOST_API AcDbTextStyleTable : public AcDbSymbolTable
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbTextStyleTable);
    AcDbTextStyleTable() = default;

protected:
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override;
};
