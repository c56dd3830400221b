#include "picking/CRunWorkers.h"

#include "core/DebugOutput.h"
#include "picking/BoundaryRun.h"
#include "picking/EntityCollection.h"

int CRunWorkers::CollectSelectedEntities()
{
    try {
        return ::CollectSelectedEntities(m_Context);
    } catch (...) {
        // Whatever was collected stays in the context for its destructor;
        // with status 0 the computation does not start.
        WriteDebugText("\nCollectSelectedEntities: unexpected exception.");
        g_runStatus = 0;
        return 0;
    }
}

void CRunWorkers::ComputeBoundaries()
{
    RunBoundaryStep(m_Context);
}

void CRunWorkers::MergeSelectedAreas()
{
}
