#pragma once
// The faces of a benchmark drawing as an exact arrangement finds them: the
// segments inserted at once into an arrangement on the exact-construction
// kernel, the circles into one of exact circular arcs; then every bounded
// face measured, outer boundary minus holes, arcs by their true sectors.
// Nothing is joined that does not meet: the referee without tolerances.
#include "bench/engine/RegionDrawings.h"
#include "bench/engine/RegionFigures.h"

class CCgalRegions {
public:
    // Times everything from the coordinates to the summed face areas; only
    // freeing the arrangement stays out of the time.
    CRegionFigures Run(const CRegionDrawing& drawing);
};
