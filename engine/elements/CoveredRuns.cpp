/*
 * Swaps a run of overlapping pieces for one merged element, inserting before it erases because the
 * insertion point is itself one of the erased pieces.
 */
#include "engine/elements/CoveredRuns.h"

#include <algorithm>
#include <cstdint>
#include <utility>

int ReplaceRun(ElementList& list, const std::vector<CCovered>& covered, std::size_t first, std::size_t last,
               std::unique_ptr<CKrvElement> merged)
{
    std::size_t earliest = first;
    std::int32_t number = (*covered[first].m_Position)->m_ElementNo;
    for (std::size_t k = first; k <= last; ++k) {
        if (covered[k].m_Piece < covered[earliest].m_Piece)
            earliest = k;
        number = std::min(number, (*covered[k].m_Position)->m_ElementNo);
    }
    merged->m_ElementNo = number;
    list.insert(covered[earliest].m_Position, std::move(merged));
    for (std::size_t k = first; k <= last; ++k)
        list.erase(covered[k].m_Position);
    // The run's elements went and one came: covered[2..4] leaves the list 2 shorter.
    return static_cast<int>(last - first);
}
