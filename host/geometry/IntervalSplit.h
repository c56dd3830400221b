#pragma once
// Internal to the geometry library.
#include <algorithm>

#include "host/geometry/AcGeCurve2d.h"

// Splitting a curve whose carrier keeps its parameterisation under any
// interval (lines, arcs, ellipses): each piece is a copy with the interval
// cut at param, so both keep the original parameter values.  A piece beyond
// an end is null.  The interval bounds are the curve's own members, named by
// the class that calls.
template <class Curve>
void SplitCopiesAt(const Curve& curve, double Curve::*lower, double Curve::*upper, double param,
                   AcGeCurve2d*& piece1, AcGeCurve2d*& piece2)
{
    piece1 = nullptr;
    piece2 = nullptr;
    if (param > curve.*lower) {
        Curve* first = new Curve(curve);
        first->*upper = std::min(param, curve.*upper);
        piece1 = first;
    }
    if (param < curve.*upper) {
        Curve* second = new Curve(curve);
        second->*lower = std::max(param, curve.*lower);
        piece2 = second;
    }
}
