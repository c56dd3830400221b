#pragma once
// The plane operations of the boundary run on single drawing curves and on
// lists of them: which plane a curve lies in, which curves share a plane,
// and the transforms between a work plane and the XY plane on which the
// engine works.  The curves are the run's own copies, never objects of the
// drawing; the lists hold them without owning them.
#include <list>

#include "host/geometry/AcGePlane.h"
#include "host/geometry/AcGePoint3d.h"
#include "host/geometry/AcGeTol.h"
#include "host/geometry/AcGeVector3d.h"

class AcDbCurve;
class AcDbEntity;
class AcDbObject;

using CurveList = std::list<AcDbEntity*>;

// GetListPlane's answer when the plane comes from a single line, which
// spans no plane of its own.
constexpr int kListPlaneFromLine = 1000;

// The work plane of the last run: where TransformEntityToWorkPlane puts
// what the engine built on the XY plane.
extern AcGePlane g_workPlane;

bool HasFiniteGeometry(const AcDbObject* object);
int GetCurvePlane(const AcDbObject* object, AcGePlane& plane);
bool IsCurveOnPlane(const AcDbObject* object, const AcGePlane& plane);
bool IsCurveOnPlane(const AcDbObject* object, const AcGePlane& plane, const AcGeTol& tol);
bool IsPlanarCurve(const AcDbObject* object);
double GetCurveLength(const AcDbObject* object);
int CheckCurveEndPoints(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end);
int GetCurveMidPoint(const AcDbCurve* curve, AcGePoint3d& point);
// 100 for a plane spanned by the curves, kListPlaneFromLine when it falls
// back to the plane of a single line.
int GetListPlane(const CurveList& curves, AcGePlane& plane, const AcGeTol& tol);
// 700 when the source is empty.
int MoveCurvesOnPlane(CurveList& source, CurveList& target, const AcGePlane& plane, const AcGeTol& tol);
// Takes the next group of curves sharing a plane out of the source; 700
// when no planar curve is left.
int TakeNextPlaneGroup(CurveList& source, CurveList& target, AcGePlane& plane, const AcGeTol& tol);
int AlignCurveNormal(AcDbEntity* curve, const AcGeVector3d& normal);
int TransformCurvesToXY(const CurveList& curves, const AcGePlane& workPlane);
int TransformEntityToWorkPlane(AcDbEntity* entity);
