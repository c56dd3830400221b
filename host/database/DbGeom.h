#pragma once
#include <functional>
#include <vector>

#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeVector3d.h"

// Geometry the entity classes share: the object coordinate system of a
// normal, conics under affine maps, and the numerics behind curve lengths.
namespace DbGeom
{
// A unit normal; a zero or non-finite vector becomes +Z.
AcGeVector3d unitNormal(const AcGeVector3d& normal);
// The X and Y axes of the object coordinate system of a normal (the
// arbitrary-axis rule: for a normal near the Z axis, X = Wy x N, else
// X = Wz x N; Y = N x X).  For (0, 0, -1) the X axis is world -X.
void ocsAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis);
AcGePoint3d ocsToWorld(const AcGeVector3d& normal, const AcGePoint3d& point);
AcGeVector3d ocsToWorld(const AcGeVector3d& normal, const AcGeVector3d& vector);
AcGePoint3d worldToOcs(const AcGeVector3d& normal, const AcGePoint3d& point);
// Angle of a direction in the normal's object coordinate system.
double ocsAngle(const AcGeVector3d& normal, const AcGeVector3d& direction);
// The unit direction at that angle in the normal's object coordinate system
// (the inverse of ocsAngle).
AcGeVector3d ocsDirection(const AcGeVector3d& normal, double angle);

// The linear part of m is a rotation (possibly mirrored) times scale.
bool isUniformScale(const AcGeMatrix3d& m, double& scale);
// Maps a plane figure's normal: the normal of the images of its in-plane
// axes, so the image keeps its sense of rotation.
AcGeVector3d transformNormal(const AcGeMatrix3d& m, const AcGeVector3d& normal);

// The conic c + u cos t + v sin t by its principal axes: the same points are
// c + major cos s + minor sin s with minor = (n x major) ratio, ratio <= 1,
// and s = t - offset, or offset - t when reversed.  False when the conic is
// flat (one semi-diameter vanishes) or lies edge-on to n.
struct ConicAxes
{
    AcGeVector3d major;
    double ratio = 1.0;
    double offset = 0.0;
    bool reversed = false;
};
bool principalAxes(const AcGeVector3d& u, const AcGeVector3d& v, const AcGeVector3d& n, ConicAxes& axes);

// Integral of f over [a, b] by adaptive Gauss-Kronrod quadrature, to within
// the larger of the absolute tolerance and the relative tolerance times the
// integral of |f|.  Neither depends on where the curve lies, so neither does
// the work.  NaN when f is not finite somewhere.
double integrate(const std::function<double(double)>& f, double a, double b, double absoluteTolerance = 0.0,
                 double relativeTolerance = 1e-12);
// Parameters of [lower, upper] cut into `pieces` equal steps, ends included.
std::vector<double> evenParams(double lower, double upper, int pieces);
}
