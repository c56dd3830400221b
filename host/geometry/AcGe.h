#pragma once

// Names shared by the whole geometry library: the kinds of entity a curve
// can report and the outcome of operations that can fail on degenerate
// input.
struct AcGe
{
    enum EntityId
    {
        kEntity2d,
        kEntity3d,
        kPointEnt2d,
        kCurve2d,
        kLinearEnt2d,
        kLine2d,
        kLineSeg2d,
        kRay2d,
        kCircArc2d,
        kEllipArc2d,
        kSplineEnt2d,
        kNurbCurve2d,
        kCompositeCrv2d,
        kPolyline2d,
        kPlanarEnt,
        kPlane,
        kLinearEnt3d,
        kLine3d,
        kCurveCurveInt2d
    };

    enum ErrorCondition
    {
        kOk,
        k0This,
        k0Arg1,
        k0Arg2,
        kEqualArg1Arg2,
        kEqualArg1Arg3,
        kEqualArg2Arg3,
        kLinearlyDependentArg1Arg2Arg3,
        kArg1TooBig,
        kDegenerateGeometry,
        kSingularPoint
    };
};
