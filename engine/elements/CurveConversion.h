#pragma once
// From host curves to elements: the conversions a curve kept whole needs,
// and the sampling path that rebuilds a spline from lines and three-point
// arcs.
#include <deque>
#include <list>
#include <memory>

#include "engine/elements/CKrvElement.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"

class AcDbCurve;
class AcDbEllipse;
class AcDbEntity;
class AcDbSpline;

using PointChain = std::list<AcGePoint2d>;

std::unique_ptr<AcGeNurbCurve2d> SplineToNurbCurve2d(const AcDbSpline* spline);
std::unique_ptr<AcGeEllipArc2d> EllipseToEllipArc2d(const AcDbEllipse* ellipse);
bool IsCurveStraight(const AcDbCurve* curve);
int DivideHostCurve(const AcDbCurve* curve, std::deque<double>& params);
int SampleHostCurve(const AcDbEntity* entity, PointChain& chain);
int ThinPointChain(PointChain& chain, double distance);
int PointChainToElements(const PointChain& chain, ElementList& elements);
int SplitSelfIntersectingSpline(const AcDbEntity* entity, std::list<std::unique_ptr<AcDbCurve>>& pieces);
