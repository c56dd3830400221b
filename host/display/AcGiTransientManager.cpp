/*
 * Keeps a list of entities to be drawn over the drawing and asks the view for a paint when that
 * list changes. Adding stores an entry with its mode, sub-mode and viewport numbers; erasing takes
 * viewports away until the entry has none left, and a painter gets sorted copies for one viewport.
 * A mutex guards the list and is released before the view is invalidated, so that a painter
 * reading the list on the same thread does not block on it.
 */
#include "host/display/AcGiTransientManager.h"

#include <algorithm>

#include "host/display/DrawingView.h"

namespace {

// Drops duplicates and keeps the order of first appearance: 2, 5, 2 becomes 2, 5.
std::vector<int> Numbers(const AcArray<int>& array)
{
    std::vector<int> numbers;
    for (int i = 0; i < array.length(); ++i)
        if (std::find(numbers.begin(), numbers.end(), array[i]) == numbers.end())
            numbers.push_back(array[i]);
    return numbers;
}

}

bool AcGiTransientManager::addTransient(AcDbEntity* entity, AcGiTransientDrawingMode mode, int subDrawingMode,
                                        const AcArray<int>& viewportNumbers)
{
    if (entity == nullptr || mode < kAcGiMain || mode >= kAcGiDrawingModeCount)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One entry per entity at most; eraseTransient relies on this when it stops at the first
        // match. An empty viewport list is accepted, but entries() then returns the entity for no
        // viewport.
        for (const Entry& entry : m_entries)
            if (entry.entity == entity)
                return false;
        m_entries.push_back(Entry{entity, mode, subDrawingMode, Numbers(viewportNumbers)});
    }
    host::DrawingView::instance().invalidate();
    return true;
}

bool AcGiTransientManager::eraseTransient(AcDbEntity* entity, const AcArray<int>& viewportNumbers)
{
    const std::vector<int> numbers = Numbers(viewportNumbers);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [entity](const Entry& entry) { return entry.entity == entity; });
        if (it == m_entries.end())
            return false;
        if (!numbers.empty()) {
            std::vector<int>& shown = it->viewports;
            shown.erase(std::remove_if(shown.begin(), shown.end(),
                                       [&numbers](int vp) {
                                           return std::find(numbers.begin(), numbers.end(), vp) != numbers.end();
                                       }),
                        shown.end());
        }
        // An entry shown in 2 and 3 survives erasing 2 with 3 left; erasing 3 as well removes it.
        if (numbers.empty() || it->viewports.empty())
            m_entries.erase(it);
    }
    host::DrawingView::instance().invalidate();
    return true;
}

bool AcGiTransientManager::eraseTransients(AcGiTransientDrawingMode mode, int subDrawingMode,
                                           const AcArray<int>& viewportNumbers)
{
    // The matches are gathered first because eraseTransient locks the same non-recursive mutex and
    // removes elements from the list this loop walks.
    std::vector<AcDbEntity*> matching;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& entry : m_entries)
            if (entry.mode == mode && entry.subMode == subDrawingMode)
                matching.push_back(entry.entity);
    }
    for (AcDbEntity* entity : matching)
        eraseTransient(entity, viewportNumbers);
    return !matching.empty();
}

void AcGiTransientManager::updateTransient(AcDbEntity* entity, const AcArray<int>&)
{
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The pointer is only compared, so an entity that was never added causes no repaint.
        for (const Entry& entry : m_entries)
            known = known || entry.entity == entity;
    }
    if (known)
        host::DrawingView::instance().invalidate();
}

std::vector<AcGiTransientManager::Entry> AcGiTransientManager::entries(int viewport) const
{
    std::vector<Entry> shown;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& entry : m_entries)
            if (std::find(entry.viewports.begin(), entry.viewports.end(), viewport) != entry.viewports.end())
                shown.push_back(entry);
    }
    // The stable sort keeps the order of adding among equal mode and sub-mode; mode 0 with
    // sub-mode 5 comes before mode 1 with sub-mode 0.
    std::stable_sort(shown.begin(), shown.end(), [](const Entry& a, const Entry& b) {
        return a.mode != b.mode ? a.mode < b.mode : a.subMode < b.subMode;
    });
    return shown;
}

std::vector<AcGiTransientManager::Entry> AcGiTransientManager::allEntries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

// Drops the entries without deleting the entities, which stay with their callers.
void AcGiTransientManager::clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }
    host::DrawingView::instance().invalidate();
}

AcGiTransientManager* acgiGetTransientManager()
{
    static AcGiTransientManager s_manager;
    return &s_manager;
}
