/*
 * Shifts a copy's control points one by one; knots stay untouched, so parameters still match the
 * original spline's.
 */
#include "engine/elements/MovedSpline.h"

AcGeNurbCurve2d MovedToOrigin(const AcGeNurbCurve2d& spline, const AcGePoint2d& point)
{
    AcGeNurbCurve2d moved(spline);
    for (int i = 0; i < moved.numControlPoints(); ++i) {
        const AcGePoint2d p = moved.controlPointAt(i);
        moved.setControlPointAt(i, AcGePoint2d(p.x - point.x, p.y - point.y));
    }
    return moved;
}
