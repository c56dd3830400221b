#pragma once
// The boundary run on a whole drawing, without a window: every visible
// model-space entity is taken as if the user had selected it, the selection
// step and the boundary run go as a command runs them, and what the run
// found is handed back as plain numbers.  For the differential test against
// another polygon library and for anyone debugging a drawing.
#include <cstddef>
#include <string>
#include <vector>

#include "host/geometry/AcGePoint3d.h"

class AcDbDatabase;

struct RegionMeasures {
    double netArea = 0.0;
    double outerPerimeter = 0.0;
    std::size_t islands = 0;
    // In drawing coordinates: the engine works on the XY plane of the work
    // plane's own coordinate system, which need not be the drawing's.
    AcGePoint3d labelPoint;
};

struct DrawingRegions {
    // The pass's status (100 done, 700 no curve spans a plane), or 0 when
    // the drawing gave the run no curve at all.
    int status = 0;
    std::vector<RegionMeasures> regions;
    // Every warning the run raised, in order.
    std::vector<std::wstring> warnings;
};

struct DrawingFile {
    bool read = false;
    std::wstring error;
    // The reader's notices: skipped entities, repaired data.
    std::vector<std::wstring> notices;
};

DrawingFile ReadDrawingFile(const std::wstring& path, AcDbDatabase& database);

// Makes the database the working database for the run and leaves it so.
// Installs a default settings record with the given island detection, and
// with a custom tolerance of that value when customTolerance is above 0
// (the automatic tolerance grows with the drawing).
DrawingRegions FindDrawingRegions(AcDbDatabase& database, bool islandDetection, double customTolerance = 0.0);
