#pragma once
// The merge of the result window's selected regions as the work of a
// progress-dialog run (mode 150).  The window gathers the selection on the
// user-interface thread, the controller runs the merge on a worker thread
// while the window waits in the modal dialog, and the window takes the
// results back once the dialog has ended, when no worker runs any more.
#include <deque>
#include <vector>

#include "core/IProgressWorkers.h"
#include "engine/elements/CKrvElement.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "engine/loops/LoopMerge.h"
#include "picking/IResultWindow.h"

class CMergeWorkers : public IProgressWorkers {
public:
    // The selected regions, in row order; each must be one the pick mode's
    // index holds.  The island-detection setting is read here, on the
    // user-interface thread.
    CMergeWorkers(const ResultWindowLinks& links, const std::vector<CKrvClosedLoop*>& selected);

    // A merge run has no selection and no boundary run.
    int CollectSelectedEntities() override { return 0; }
    void ComputeBoundaries() override {}
    void MergeSelectedAreas() override;
    // The merge's thread is kept with the merge it runs.
    boost::thread* ThreadOf(Step step) override { return step == Step::kMerge ? &m_MergeThread : nullptr; }

    // The merge ran to its end and made regions.
    bool Succeeded() const { return m_Status == 100 && !m_Results.empty(); }
    // The loops that were merged, once it succeeded.
    std::vector<CKrvClosedLoop*> Merged() const;
    // Moves the results to the end of the pick mode's region list and their
    // elements to its store for merges, and gives the new regions that stand
    // on their own (not the islands, which are holes of the others).  Empty
    // unless the merge succeeded; afterwards nothing is left here.
    std::deque<LoopRef> TakeResults();

private:
    ResultWindowLinks m_Links;
    bool m_IslandDetection = true;
    LoopSelection m_Selection;
    ElementList m_Store;
    LoopList m_Results;
    int m_Status = 0;
    boost::thread m_MergeThread;
};
