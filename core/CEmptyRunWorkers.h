#pragma once
#include "core/IProgressWorkers.h"

// The workers of a ZONIMAX run until the selection step and the boundary
// run exist.  The selection step will collect the selected entities into
// the run context and report run status 1 when there are any; the
// computation will run the boundary run over them; the merge belongs to the
// result window.  For now nothing is collected, so a run shows the progress
// dialog for its closing pause and ends with nothing to pick.
class CEmptyRunWorkers : public IProgressWorkers
{
public:
    int CollectSelectedEntities() override;
    void ComputeBoundaries() override;
    void MergeSelectedAreas() override;
};
