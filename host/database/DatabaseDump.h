#pragma once
#include <string>

#include "host/HostApi.h"

class AcDbDatabase;

// What a drawing holds, as JSON in a stable order (table order, block
// order, key order) with numbers to ten significant digits: layers and
// their switches, text styles, the current properties, every block with
// its entities and their properties, and the groups with their keys.  For
// tests and for the host program's look at a drawing.
class HOST_API DatabaseDump
{
public:
    static std::string toJson(const AcDbDatabase& database);
};
