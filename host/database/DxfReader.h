#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/HostApi.h"
#include "host/rx/AcRx.h"

class AcDbDatabase;

// Reads an ASCII DXF drawing into a database: layers with their flags, text
// styles, blocks (nested, scaled, mirrored; external references flagged),
// the entities LINE, ARC, CIRCLE, ELLIPSE, LWPOLYLINE, POLYLINE with its
// VERTEX records, SPLINE, POINT, INSERT, TEXT, MTEXT, HATCH and the tables
// this host writes (ACAD_TABLE), and the groups of the group dictionary.
//
// Other entity types are skipped and counted.  An entity whose data cannot
// make a valid object (a spline with inconsistent knots, a hatch loop that
// breaks off) is skipped with a warning.  A file that is not DXF at all, or
// whose group structure is broken (a code that is not a number, a number
// that does not parse, a file that ends inside a record), is refused with
// an error that names the line.  Block references that would make a block
// contain itself are dropped with a warning, because exploding them would
// never end.
class HOST_API DxfReader
{
public:
    DxfReader() = default;

    // Adds the drawing's contents to the database (normally a fresh one).
    // On an error the database may hold part of the drawing.
    Acad::ErrorStatus readFile(const std::wstring& path, AcDbDatabase& database);
    Acad::ErrorStatus readBytes(const std::string& bytes, AcDbDatabase& database);

    const std::wstring& error() const { return m_error; }
    const std::vector<std::wstring>& warnings() const { return m_warnings; }
    // Entity types read and skipped, with their counts.
    const std::map<std::wstring, int>& entitiesRead() const { return m_read; }
    const std::map<std::wstring, int>& entitiesSkipped() const { return m_skipped; }
    int skippedCount() const;

private:
    std::wstring m_error;
    std::vector<std::wstring> m_warnings;
    std::map<std::wstring, int> m_read;
    std::map<std::wstring, int> m_skipped;
};
