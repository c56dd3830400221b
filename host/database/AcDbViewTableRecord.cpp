/*
 * Supplies the runtime type members of a class whose other code is inline.
 */
#include "host/database/AcDbViewTableRecord.h"

HOST_RX_DEFINE_MEMBERS(AcDbViewTableRecord, AcDbSymbolTableRecord)
