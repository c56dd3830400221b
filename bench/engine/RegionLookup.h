#pragma once
// The region lookup of the pick mode, timed on the regions the engine
// found in a grid of unit cells: packing the region index, and asking it
// for the region under random points, each well inside one cell.
#include "bench/engine/CEngineRegions.h"

struct CLookupFigures {
    long m_Regions = 0;
    double m_BuildSeconds = 0.0;
    // Per point, the median of the batches.
    double m_LookupSeconds = 0.0;
    long m_Points = 0;
    // Answers that were not the unit cell under the point.
    long m_Wrong = 0;
};

CLookupFigures TimeRegionLookup(CEngineRegions& engine, long regions);
