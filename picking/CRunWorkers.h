#pragma once
// The workers of a ZONIMAX run: the selection step collects the selected
// entities into the run context, the computation runs the boundary run over
// them.  Each runs on a thread of the progress dialog's controller, which
// joins it before the next begins.
#include "core/IProgressWorkers.h"

class CDivData;

class CRunWorkers : public IProgressWorkers {
public:
    explicit CRunWorkers(CDivData& context) : m_Context(context) {}

    int CollectSelectedEntities() override;
    void ComputeBoundaries() override;
    // The merge is the result window's run, with workers of its own.
    void MergeSelectedAreas() override;
    // The run context keeps the threads of both steps.
    boost::thread* ThreadOf(Step step) override;

private:
    CDivData& m_Context;
};
