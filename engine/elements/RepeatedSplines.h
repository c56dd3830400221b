#pragma once
// Splines drawn again over themselves.  A copy samples into the same lines
// and arcs as the first and goes with the repeated elements, but a copy
// drawn the other way round is divided from its other end: its chords lie
// beside the first one's within the tolerance, and the slivers between
// them became regions.
#include <vector>

class AcDbSpline;

// True for each spline whose definition repeats one before it in the list,
// as it stands or reversed: the same degree, its control points within
// m_ElementalFuzz of the other's (in the plane), the same weights and the
// same knots once both are scaled to [0, 1].  A spline of the same shape
// defined otherwise is not found.
std::vector<bool> FindRepeatedSplines(const std::vector<const AcDbSpline*>& splines);
