#pragma once
#include <string>

#include "host/HostApi.h"
#include "host/rx/AcRx.h"

class AcDbDatabase;

// Writes a database as an ASCII DXF drawing (AutoCAD 2007 format, UTF-8):
// layers and text styles, blocks, the entities this host has (curves,
// points, references, texts, hatches; tables with their cell texts, drawn
// in an anonymous block as the format expects, so that other readers find
// them) and the groups of the group dictionary.  Erased objects are left
// out.  Region, multiline and multi-line polygon entities have no DXF form
// here and are written exploded into their curves.
class HOST_API DxfWriter
{
public:
    DxfWriter() = default;

    Acad::ErrorStatus writeFile(const std::wstring& path, const AcDbDatabase& database);
    std::string writeBytes(const AcDbDatabase& database);
    const std::wstring& error() const { return m_error; }

private:
    std::wstring m_error;
};
