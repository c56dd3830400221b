/*
 * Worker steps that return at once, with nothing collected, computed or merged.
 */
#include "core/CEmptyRunWorkers.h"

int CEmptyRunWorkers::CollectSelectedEntities()
{
    return 0;
}

void CEmptyRunWorkers::ComputeBoundaries()
{
}

void CEmptyRunWorkers::MergeSelectedAreas()
{
}
