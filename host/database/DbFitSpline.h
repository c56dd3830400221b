#pragma once
#include <vector>

#include "host/rx/AcRx.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

// The curve of a spline that a drawing defines by fit points alone: the
// cubic B-spline through every fit point, with the start and end tangents
// when the drawing gives them.  It is found by global interpolation with
// end derivatives: parameters by chord length over [0, 1], the inner knots
// at the parameters of the inner fit points, the end derivatives as long as
// the fit polygon.  Missing end tangents are estimated from five points
// around each end (Akima's weights), as CAD programs commonly do.
class AcDbSpline;

struct DbFitSpline {
    std::vector<AcGePoint3d> controlPoints;
    std::vector<double> knots;

    static constexpr int kDegree = 3;

    // False for fewer than two distinct fit points or points that give no
    // solvable system.  A zero tangent counts as not given.  Points that
    // repeat the one before them are taken once.
    static bool interpolate(const std::vector<AcGePoint3d>& fitPoints, const AcGeVector3d& startTangent,
                            const AcGeVector3d& endTangent, DbFitSpline& spline);

    // Gives the spline entity this curve: non-rational, open in its knots,
    // without fit data of its own.
    Acad::ErrorStatus setOn(AcDbSpline& spline) const;
};
