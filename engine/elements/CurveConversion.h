#pragma once
// From host curves to elements: the conversions a curve kept whole needs,
// and the sampling path that rebuilds a spline from lines and three-point
// arcs.
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <utility>

#include "engine/elements/CKrvElement.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"

class AcDbCurve;
class AcDbEllipse;
class AcDbEntity;
class AcDbSpline;

using PointChain = std::list<AcGePoint2d>;

// The curve a point chain was sampled from and the parameter of every
// sample, so that the pieces rebuilt from the chain can stand for the curve.
struct CSampledCurve {
    std::shared_ptr<const AcGeCurve2d> m_Curve;
    std::map<std::pair<double, double>, double> m_Params;
    // A closed curve's chain ends where it began, one period on.
    double m_LastParam = 0.0;
};

std::unique_ptr<AcGeNurbCurve2d> SplineToNurbCurve2d(const AcDbSpline* spline);
std::unique_ptr<AcGeEllipArc2d> EllipseToEllipArc2d(const AcDbEllipse* ellipse);
bool IsCurveStraight(const AcDbCurve* curve);
int DivideHostCurve(const AcDbCurve* curve, std::deque<double>& params);
// With `sampled`, the spline's own curve and the samples' parameters too.
int SampleHostCurve(const AcDbEntity* entity, PointChain& chain, CSampledCurve* sampled = nullptr);
int ThinPointChain(PointChain& chain, double distance);
// With `sampled`, every piece stands for the curve between its ends.
int PointChainToElements(const PointChain& chain, ElementList& elements, const CSampledCurve* sampled = nullptr);
int SplitSelfIntersectingSpline(const AcDbEntity* entity, std::list<std::unique_ptr<AcDbCurve>>& pieces);
