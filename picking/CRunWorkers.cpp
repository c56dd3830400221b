#include "picking/CRunWorkers.h"

#include "core/DebugOutput.h"
#include "picking/BoundaryRun.h"
#include "picking/CDivData.h"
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

boost::thread* CRunWorkers::ThreadOf(Step step)
{
    switch (step) {
    case Step::kSelect:
        return &m_Context.m_SelectThread;
    case Step::kCompute:
        return &m_Context.m_ComputeThread;
    default:
        return nullptr;
    }
}
