#include "engine/elements/CoveredRuns.h"

#include <cstdint>
#include <utility>

int ReplaceRun(ElementList& list, const std::vector<ElementPos>& pieces, const std::vector<CCovered>& covered,
               std::size_t first, std::size_t last, std::unique_ptr<CKrvElement> merged)
{
    std::size_t earliest = covered[first].m_Piece;
    std::int32_t number = (*pieces[earliest])->m_ElementNo;
    for (std::size_t k = first; k <= last; ++k) {
        earliest = std::min(earliest, covered[k].m_Piece);
        number = std::min(number, (*pieces[covered[k].m_Piece])->m_ElementNo);
    }
    merged->m_ElementNo = number;
    list.insert(pieces[earliest], std::move(merged));
    for (std::size_t k = first; k <= last; ++k)
        list.erase(pieces[covered[k].m_Piece]);
    return static_cast<int>(last - first);
}
