#pragma once
// What the merges of overlapping lines and arcs share: the stretches that
// pieces of one carrier cover, as intervals of one coordinate along it,
// and the runs of them that overlap.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/elements/CKrvElement.h"

// The pieces 0 .. count - 1 in groups of one carrier, in the order each
// group's first piece comes: cellOf(i, cell) gives a piece's cell (false
// leaves it out), and a piece joins the first group that `same` accepts
// it for, from the groups whose first piece lies in its cell or one next
// to it (same(first, i)).  A piece whose carrier fell farther off starts a
// group of its own, which only leaves it to the split.
template <std::size_t N, class CellOf, class Same>
std::vector<std::vector<std::size_t>> GroupByCarrier(std::size_t count, CellOf cellOf, Same same)
{
    using Cell = std::array<std::int64_t, N>;
    std::size_t neighbours = 1;
    for (std::size_t d = 0; d < N; ++d)
        neighbours *= 3;
    std::map<Cell, std::vector<std::size_t>> groupsOfCell;
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < count; ++i) {
        Cell cell{};
        if (!cellOf(i, cell))
            continue;
        std::size_t joined = groups.size();
        for (std::size_t k = 0; k < neighbours && joined == groups.size(); ++k) {
            Cell near = cell;
            std::size_t digits = k;
            for (std::size_t d = 0; d < N; ++d, digits /= 3)
                near[d] += static_cast<std::int64_t>(digits % 3) - 1;
            const auto found = groupsOfCell.find(near);
            if (found == groupsOfCell.end())
                continue;
            for (std::size_t group : found->second) {
                if (same(groups[group].front(), i)) {
                    joined = group;
                    break;
                }
            }
        }
        if (joined == groups.size()) {
            groups.emplace_back();
            groupsOfCell[cell].push_back(joined);
        }
        groups[joined].push_back(i);
    }
    return groups;
}

struct CCovered {
    double m_From = 0.0;
    double m_To = 0.0;
    // The piece, by its place among those collected in list order, and in
    // the list.
    std::size_t m_Piece = 0;
    ElementPos m_Position;
    // Which end of the piece lies at m_From.
    bool m_StartFirst = true;
};

// Sorts the stretches and calls take(first, farthest, last) for every run
// of two or more stretches each of which overlaps what the run covers so
// far by more than `overlap`: the run spans from covered[first].m_From to
// covered[farthest].m_To.
template <class Take>
void ForEachOverlappingRun(std::vector<CCovered>& covered, double overlap, Take take)
{
    std::sort(covered.begin(), covered.end(), [](const CCovered& a, const CCovered& b) {
        if (a.m_From != b.m_From)
            return a.m_From < b.m_From;
        return a.m_Piece < b.m_Piece;
    });
    for (std::size_t first = 0; first < covered.size();) {
        std::size_t last = first;
        std::size_t farthest = first;
        while (last + 1 < covered.size() && covered[last + 1].m_From < covered[farthest].m_To - overlap) {
            ++last;
            if (covered[last].m_To > covered[farthest].m_To)
                farthest = last;
        }
        if (last > first)
            take(first, farthest, last);
        first = last + 1;
    }
}

// Puts `merged` in place of the pieces covered[first..last]: at the list
// place of the first of them in the list, with the lowest of their
// numbers, so that the order of the elements stays as it was.  Returns how
// many elements fewer the list has.
int ReplaceRun(ElementList& list, const std::vector<CCovered>& covered, std::size_t first, std::size_t last,
               std::unique_ptr<CKrvElement> merged);
