#pragma once
#include <boost/thread/thread.hpp>

// The work a progress-dialog run hands to worker threads, one step at a
// time.  The controller runs each step on a thread of its own and joins it
// before the next; a step polls the abort flag and ends by krv_exception 755
// when it is set.
class IProgressWorkers
{
public:
    enum class Step { kSelect, kCompute, kMerge };

    virtual ~IProgressWorkers() = default;

    // Mode 100, first step: the selected entities into the run context.
    // Returns the run status; 1 means there is something to compute.
    virtual int CollectSelectedEntities() = 0;
    // Mode 100, second step, only after the first returned 1.
    virtual void ComputeBoundaries() = 0;
    // Mode 150: the merge of the selected areas of the result window.
    virtual void MergeSelectedAreas() = 0;

    // Where the thread of a step is kept while it runs: the object whose
    // data the step writes holds it, so that whoever owns that data can
    // tell whether a worker is still on it.  The controller joins the thread
    // before the next step starts, so the handle no longer refers to a
    // thread once the run has ended.  Null: the controller keeps the thread
    // to itself.
    virtual boost::thread* ThreadOf(Step step)
    {
        (void)step;
        return nullptr;
    }
};
