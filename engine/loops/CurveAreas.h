#pragma once
// Areas from the curves themselves, by Green's theorem: a closed boundary
// encloses half the integral of (p - o) x dp along it, for any point o.
// Lines and circular and elliptical arcs have it in closed form; a spline
// is integrated span by span.  The ring of a loop only samples its curves
// and its area is a polygon's; these are the areas the curves enclose.
#include "engine/elements/CKrvElement.h"
#include "engine/loops/CTracePath.h"
#include "host/geometry/AcGePoint2d.h"

// Twice the area swept by the segment from `reference` to a point running
// along the element from end `from` to the other end: the integral of
// (p - reference) x dp.  NaN when it cannot be measured.
double TwiceSweptArea(const CKrvElement& element, int from, const AcGePoint2d& reference);

// The signed area enclosed by a traced walk, positive for a walk that turns
// clockwise (the way the walks of faces run); NaN when a piece cannot be
// measured.
double WalkedArea(const CTracePath& path);

// The area enclosed by a closed element (circle, closed spline or ellipse),
// positive whichever way it was drawn; NaN when it cannot be measured.
double ClosedElementArea(const CKrvElement& element);

// The length a piece adds to a perimeter: that of the curve it stands for,
// if any, else its own.
double PieceLength(const CKrvElement& element);

// Whether the piece's ends lie on what PieceLength measures, within
// `tolerance`: always for a piece that measures itself; for one that stands
// for a curve, whether the part of the curve starts and ends there.
bool PieceEndsOnItsCurve(const CKrvElement& element, double tolerance);

// Where the measure of a piece begins (end 0, its start) or ends (end 1):
// on the curve it stands for, if any, else the piece's own end.
AcGePoint2d MeasuredEnd(const CKrvElement& element, int end);
