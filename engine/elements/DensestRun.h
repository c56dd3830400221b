#pragma once
// The densest stretch of points along one curve: where a line or a circle
// of a drawing crosses many others at nearly one place, that place may be
// a hub through which they all pass.
#include <cstddef>
#include <utility>
#include <vector>

// The longest run of (position, index) entries, sorted by position, whose
// positions spread over no more than `spread`; the first of the longest is
// taken when several are as long.  Returns the run's first entry and its
// length (0 for no entries).
inline std::pair<std::size_t, std::size_t> DensestRun(const std::vector<std::pair<double, std::size_t>>& order,
                                                      double spread)
{
    std::size_t bestFirst = 0;
    std::size_t bestCount = 0;
    for (std::size_t first = 0, last = 0; last < order.size(); ++last) {
        while (order[last].first - order[first].first > spread)
            ++first;
        if (last - first + 1 > bestCount) {
            bestCount = last - first + 1;
            bestFirst = first;
        }
    }
    return {bestFirst, bestCount};
}
