#include "dialogs/CMergeWorkers.h"

#include <unordered_map>

#include "core/CSettingsData.h"
#include "picking/CRegionIndex.h"

CMergeWorkers::CMergeWorkers(const ResultWindowLinks& links, const std::vector<CKrvClosedLoop*>& selected)
    : m_Links(links), m_IslandDetection(CSettingsData::IsIslandDetectionOn())
{
    if (links.regionIndex == nullptr)
        return;
    // The rows know their regions, the merge their places in the lists.
    std::unordered_map<const CKrvClosedLoop*, LoopRef> places;
    for (const LoopRef& region : links.regionIndex->Regions())
        places.emplace(&*region, region);
    for (const CKrvClosedLoop* loop : selected) {
        const auto found = places.find(loop);
        if (found != places.end())
            m_Selection.push_back(found->second);
    }
}

void CMergeWorkers::MergeSelectedAreas()
{
    // The step keeps every failure inside: a cancel or a fault leaves the
    // selection, the store and the results as they were.
    m_Status = RunMergeStep(m_Selection, m_Store, m_Results, m_IslandDetection);
}

std::vector<CKrvClosedLoop*> CMergeWorkers::Merged() const
{
    std::vector<CKrvClosedLoop*> merged;
    if (!Succeeded())
        return merged;
    for (const LoopRef& loop : m_Selection)
        merged.push_back(&*loop);
    return merged;
}

std::deque<LoopRef> CMergeWorkers::TakeResults()
{
    if (!Succeeded() || m_Links.regions == nullptr || m_Links.mergeElements == nullptr)
        return {};
    std::deque<LoopRef> regions = MergedRegions(m_Results);
    // A splice keeps every position valid, now in the pick mode's lists.
    m_Links.regions->splice(m_Links.regions->end(), m_Results);
    m_Links.mergeElements->splice(m_Links.mergeElements->end(), m_Store);
    return regions;
}
