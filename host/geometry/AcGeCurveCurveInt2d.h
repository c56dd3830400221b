#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGeCurve2d.h"

#include <vector>

// The points where two curves meet, within the tolerance's equalPoint, each
// with its parameter on both curves (inside their intervals).  A tangency,
// or a near miss within the tolerance, is one point; pieces along which the
// curves coincide give no points.  A curve against a copy of itself reports
// only where it crosses itself.
//
// Closed forms for line-line, line-arc, arc-arc and line-ellipse (either
// order); the other pairs are solved numerically.  The result is computed on
// construction (or set()); the curves are not kept beyond it.
class HOST_API AcGeCurveCurveInt2d
{
public:
    AcGeCurveCurveInt2d() = default;
    AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                        const AcGeTol& tol = AcGeContext::gTol);

    AcGeCurveCurveInt2d& set(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                             const AcGeTol& tol = AcGeContext::gTol);
    AcGeTol tolerance() const { return m_tol; }

    int numIntPoints() const { return static_cast<int>(m_points.size()); }
    AcGePoint2d intPointAt(int index) const;
    void getIntParams(int index, double& param1, double& param2) const;

    struct IntPoint
    {
        AcGePoint2d point;
        double param1;
        double param2;
    };

private:
    std::vector<IntPoint> m_points;
    AcGeTol m_tol;
};
