#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbSymbolTable.h"

// The drawing's block definitions, model and paper space among them.
class HOST_API AcDbBlockTable : public AcDbSymbolTable
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbBlockTable);
    AcDbBlockTable() = default;

protected:
    bool acceptsRecord(const AcDbSymbolTableRecord* record) const override;
};

// The names of the two spaces every drawing has.
#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"
