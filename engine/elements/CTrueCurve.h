#pragma once
// The curve a piece of the element list stands in for.  The clean-up puts
// the chord in place of an arc that is straight within the tolerance, and a
// spline in the default spline mode is drawn by lines and arcs within the
// tolerance: the regions are traced on those pieces, as the tolerance rule
// asks, but their areas and perimeters are taken on the curve itself,
// between the parameters of the piece's ends.
#include <memory>

#include "host/geometry/AcGeCurve2d.h"
#include "host/geometry/AcGePoint2d.h"

struct CTrueCurve {
    std::shared_ptr<const AcGeCurve2d> m_Curve;
    // The parameters of the piece's start and end on the curve.  The start
    // lies after the end for a piece that runs against the curve; a piece
    // of a circle that passes its seam may end beyond one turn.
    double m_Start = 0.0;
    double m_End = 0.0;

    bool IsSet() const { return m_Curve != nullptr; }
    // The part of this range that a piece cut from this one with ends a and
    // b stands for: from the curve point nearest to a to the one nearest
    // to b, both within this range.
    CTrueCurve Part(const AcGePoint2d& a, const AcGePoint2d& b) const;
    // The parameter within the range whose curve point is nearest.
    double ParamNearest(const AcGePoint2d& point) const;
};
