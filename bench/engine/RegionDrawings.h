#pragma once
// The generated drawings of the region benchmark, as plain coordinates, so
// that the engine and its peers read the very same input.  Each family says
// what it must give where the answer is known, and whether the engine's
// tolerance can change the answer (then a peer may find other faces).
#include <cstdint>
#include <string>
#include <vector>

struct CBenchSegment {
    double x1, y1, x2, y2;
};

struct CBenchCircle {
    double cx, cy, r;
};

struct CRegionDrawing {
    std::string m_Family;
    // The size the family is named by: segments, intersections, islands or
    // circles (see each maker).
    long m_Size = 0;
    std::vector<CBenchSegment> m_Segments;
    std::vector<CBenchCircle> m_Circles;
    // The faces and their total area where they follow from the
    // construction; a negative count when they do not.
    long m_ExpectedRegions = -1;
    double m_ExpectedArea = 0.0;
    // Why a peer may find other figures; empty when nothing but a fault can
    // make them differ.
    std::string m_DifferenceCause;
    // Allowed relative difference of the total areas.
    double m_AreaTolerance = 1e-9;

    std::size_t CurveCount() const { return m_Segments.size() + m_Circles.size(); }
};

// A square grid of unit cells, each cell side a segment of its own: at least
// `segments` segments, every face a cell.
CRegionDrawing MakeCellGrid(long segments);
// Horizontal and vertical lines running past each other with an overhang:
// about `intersections` crossings, the only nodes of the drawing.
CRegionDrawing MakeCrossingLines(long intersections);
// `segments` segments of length 3/sqrt(n) in random directions, scattered
// over a square.  Drawn on a square of side kRandomSide rather than 1: the
// engine's tolerances follow the drawing's size, but the floor under which
// a region is dropped is an absolute 1e-5, and in the unit square most
// faces of 10^5 segments would fall under it.
CRegionDrawing MakeRandomSegments(long segments, std::uint32_t seed);
// One big square holding `islands` small squares apart from each other.
CRegionDrawing MakeIslands(long islands);
// `circles` circles of random centre and radius in a square, overlapping.
CRegionDrawing MakeRandomCircles(long circles, std::uint32_t seed);

constexpr double kRandomSide = 100.0;
// A peer without arcs draws each circle as a ring of this many chords.  An
// inscribed ring of k chords lacks about (2 pi / k)^2 / 6 of the area: 4e-4
// at 128.
constexpr int kCircleChords = 128;
