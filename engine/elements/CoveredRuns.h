#pragma once
// What the merges of overlapping lines and arcs share: the stretches that
// pieces of one carrier cover, as intervals of one coordinate along it,
// and the runs of them that overlap.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/elements/CKrvElement.h"

struct CCovered {
    double m_From = 0.0;
    double m_To = 0.0;
    // The piece, by its place among those collected in list order.
    std::size_t m_Piece = 0;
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
int ReplaceRun(ElementList& list, const std::vector<ElementPos>& pieces, const std::vector<CCovered>& covered,
               std::size_t first, std::size_t last, std::unique_ptr<CKrvElement> merged);
