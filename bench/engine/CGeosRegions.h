#pragma once
// The faces of a benchmark drawing as GEOS finds them: the curves noded
// against each other, the noded lines polygonised, every face measured.
// Circles become rings of kCircleChords chords, since GEOS has no arcs.
#include <geos_c.h>

#include <string>

#include "bench/engine/RegionDrawings.h"
#include "bench/engine/RegionFigures.h"

class CGeosRegions {
public:
    CGeosRegions();
    ~CGeosRegions();
    CGeosRegions(const CGeosRegions&) = delete;
    CGeosRegions& operator=(const CGeosRegions&) = delete;

    // Times everything from the coordinates to the summed face areas; only
    // freeing the results stays out of the time.
    CRegionFigures Run(const CRegionDrawing& drawing);

private:
    GEOSGeometry* MakeLines(const CRegionDrawing& drawing) const;
    GEOSGeometry* MakeCircleRing(const CBenchCircle& circle) const;
    double ShellArea(const GEOSGeometry* polygon) const;

    GEOSContextHandle_t m_Context;
    // The first error or notice GEOS gave during the current run.
    std::string m_Message;
};
