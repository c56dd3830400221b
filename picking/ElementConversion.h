#pragma once
// The curves of one work plane, already moved onto the XY plane, become the
// engine's elements.
#include "engine/elements/CKrvElement.h"
#include "picking/CurvePlane.h"

// Spline mode 1 keeps a spline whole; any other mode samples it and rebuilds
// it from lines and three-point arcs.  Every other curve becomes one
// element that keeps the curve as its source.  A spline that repeats one
// before it, either way round, is left out.  Returns 100.
int ConvertCurvesToElements(const CurveList& curves, ElementList& elements);
