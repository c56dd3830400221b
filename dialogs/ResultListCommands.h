#pragma once
// The result window's commands on its rows, their previews and the picking
// index: add all regions, renumber, and take in the regions a merge made.
// They need no window, so the window and the benchmark run the same code;
// AreaList is the upper result list on any layer (CListAreaDataT).
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "controls/CListAreaDataT.h"
#include "controls/ListTexts.h"
#include "core/CSettingsData.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "host/database/AcCmColor.h"
#include "picking/CAreaPreviews.h"
#include "picking/CRegionIndex.h"

// A redraw after this many changed regions keeps a long batch visible on the
// way.
constexpr int kRowsPerRedraw = 500;

// The colours of regions the window lists by itself (all added at once, or
// made by a merge): each component drawn from 60 to 255.
class CListColors {
public:
    CListColors()
    {
        // Seeded twice as the window has always done: the default seed, then
        // the time.
        m_Generator.seed(5489u);
        m_Generator.seed(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    }

    AcCmColor Next()
    {
        const int blue = m_Range(m_Generator);
        const int green = m_Range(m_Generator);
        const int red = m_Range(m_Generator);
        AcCmColor color;
        color.setRGB(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                     static_cast<std::uint8_t>(blue));
        return color;
    }

private:
    std::mt19937 m_Generator;
    std::uniform_int_distribution<int> m_Range{60, 255};
};

// The number of a row added now: the first row of an empty list starts again
// at the initial index.
inline int NextRowNumber(int rowCount)
{
    if (rowCount == 0)
        g_nextIndex = g_settings != nullptr ? g_settings->m_InitialIndex : 1;
    return g_nextIndex++;
}

// Every row from the top gets the next number, from the initial index.
template <typename AreaList>
void RenumberRows(AreaList& list)
{
    g_nextIndex = g_settings != nullptr ? g_settings->m_InitialIndex : 1;
    const int rows = list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        list.RenumberRow(row);
        ++g_nextIndex;
    }
}

// Lists every region of the index that is not listed yet, with its preview
// in a colour of its own, then sorts the rows by area from the largest (the
// header's mark saying so, so that the next click turns the order round)
// and renumbers them.  Returns the number of rows added.
template <typename AreaList>
int AddAllRows(AreaList& list, const CRegionIndex& index, CAreaPreviews* previews,
               const std::function<void()>& refreshView)
{
    CListColors colors;
    list.ClearSelection();
    int added = 0;
    // The rows go into the list a batch at a time, each batch with the view
    // refresh that shows its previews.
    std::vector<AreaRow> batch;
    for (const LoopRef& region : index.Regions()) {
        if (region->m_Mark != 0)
            continue;
        region->m_Mark = 1;
        const AcCmColor color = colors.Next();
        if (previews != nullptr)
            previews->AddAreaPreview(color, *region);
        batch.push_back(AreaRow{NextRowNumber(list.GetItemCount() + static_cast<int>(batch.size())), &*region});
        if (++added % kRowsPerRedraw == 0) {
            list.AddRows(batch);
            batch.clear();
            refreshView();
        }
    }
    list.AddRows(batch);
    list.SortRows(1, false);
    list.m_SortColumn = 1;
    list.m_SortAscending = 0;
    list.ListRedrawHeader();
    RenumberRows(list);
    return added;
}

// After a merge: the merged regions leave the rows, their previews and the
// picking index; the regions the merge made enter the index and, those not
// listed yet, the list with a preview each.  Returns the rows added, which
// the window then selects.
template <typename AreaList>
std::vector<int> AddMergedRows(AreaList& list, CRegionIndex& index, CAreaPreviews* previews,
                               const std::deque<LoopRef>& regions, const std::vector<CKrvClosedLoop*>& merged,
                               const std::function<void()>& refreshView)
{
    std::vector<int> added;
    if (regions.empty())
        return added;
    std::vector<int> serials;
    list.RemoveRowsOfLoops(merged, serials);
    int count = 0;
    for (CKrvClosedLoop* loop : merged) {
        index.Remove(*loop);
        if (previews != nullptr)
            previews->Remove(loop->m_Serial);
        if (++count % kRowsPerRedraw == 0)
            refreshView();
    }
    CListColors colors;
    count = 0;
    std::vector<AreaRow> batch;
    const auto addBatch = [&list, &batch, &added] {
        for (std::size_t i = 0; i < batch.size(); ++i)
            added.push_back(list.GetItemCount() + static_cast<int>(i));
        list.AddRows(batch);
        batch.clear();
    };
    for (const LoopRef& region : regions) {
        index.Insert(region);
        if (region->m_Mark != 0)
            continue;
        region->m_Mark = 1;
        const AcCmColor color = colors.Next();
        if (previews != nullptr)
            previews->AddAreaPreview(color, *region);
        batch.push_back(AreaRow{NextRowNumber(list.GetItemCount() + static_cast<int>(batch.size())), &*region});
        if (++count % kRowsPerRedraw == 0) {
            addBatch();
            refreshView();
        }
    }
    addBatch();
    return added;
}
