#pragma once
// The number of bounded faces of a drawing of segments or circles in
// general position (no three curves through one point, no touching, no
// overlap), by Euler's formula for planar graphs, F = E - V + C:
// - n segments with I proper crossings: V = 2n + I, E = n + 2I, so F = I - n + C;
// - circles with P crossing pairs: V = 2P, and each point cuts two circles,
//   so E = 4P (a circle with k > 0 points is cut into k arcs, one alone is a
//   loop that adds a vertex and an edge), hence F = 2P + C;
// C being the number of connected components under "crosses".
// Random drawings are in general position with probability one, so this is
// a referee for them that owes nothing to either side's tolerance.
#include "bench/engine/RegionDrawings.h"

// The face count; -1 when the drawing mixes segments and circles, which
// this count does not cover.
long CountArrangementFaces(const CRegionDrawing& drawing);

// The places where a tolerance of `reach` may join what the exact count
// keeps apart: segment ends within reach of another segment they do not
// lie on, and pairs of circles within reach of touching (from outside or
// inside).  Each may add or merge a face; -1 as above.
long CountNearMisses(const CRegionDrawing& drawing, double reach);
