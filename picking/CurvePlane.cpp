/*
 * Finds the plane a curve lies in, sorts a list of curves into groups that share a plane, and
 * moves geometry between a work plane and the world XY plane. TakeNextPlaneGroup is the centre of
 * the grouping: it drops what has no plane, asks GetListPlane for a plane and lets
 * MoveCurvesOnPlane take out the curves that lie on it. TransformCurvesToXY and
 * TransformEntityToWorkPlane are each other's inverse as long as the plane passed to the first
 * equals g_workPlane. Most failures of host calls are only logged or shown as a warning, so the
 * returned status seldom tells of them.
 */
#include "picking/CurvePlane.h"

#include <cmath>
#include <exception>

#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "host/database/AcDb2dPolyline.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbSpline.h"
#include "host/geometry/AcGeMatrix3d.h"

// TransformEntityToWorkPlane reads this on each call, so it must hold the plane of the current run
// before results are moved back.
AcGePlane g_workPlane;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Below this a line has no direction to take a plane from.
constexpr double kShortestPlaneLine = 1e-6;

bool AllFinite(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool AllFinite(const AcGeVector3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The plane moved so that its origin is the foot of the world origin on it.
AcGePlane ThroughFootOfOrigin(const AcGePlane& plane)
{
    return AcGePlane(plane.closestPointTo(AcGePoint3d::kOrigin), plane.normal());
}

// A line fits infinitely many planes. Its own normal decides when it is perpendicular to the line;
// otherwise the plane chosen is the one that holds the line and is tilted least from the
// horizontal. A line too short to have a direction gets the default plane.
AcGePlane LinePlane(const AcDbLine* line)
{
    const AcGeVector3d d = line->endPoint() - line->startPoint();
    if (d.length() <= kShortestPlaneLine)
        return AcGePlane();
    AcGeVector3d normal;
    if (d.isPerpendicularTo(line->normal())) {
        normal = line->normal();
    } else {
        // The double product is the part of Z perpendicular to the line. For d = (3, 0, 4), Z x d
        // is (0, 3, 0) and the normal (-12, 0, 9), which becomes (-0.8, 0, 0.6).
        normal = d.crossProduct(AcGeVector3d::kZAxis.crossProduct(d));
        // A line along Z spans no plane with Z; the X axis then gives one
        // that holds the line.
        if (normal.length() <= kShortestPlaneLine * d.length())
            normal = d.crossProduct(AcGeVector3d::kXAxis.crossProduct(d));
        normal.normalize();
        // Only the X axis fallback can point downwards; the product with Z has dx * dx + dy * dy
        // as its z.
        if (normal.z < 0.0)
            normal = -normal;
    }
    return AcGePlane(line->startPoint(), normal);
}

double PointToLineDistance(const AcGePoint3d& p, const AcGePoint3d& a, const AcGeVector3d& direction)
{
    // The area of the parallelogram over the direction divided by its base: for the direction (10,
    // 0, 0) and a point at (4, 3, 0) from a, 30 / 10 = 3. The line counts as endless, and the
    // caller must rule out a zero direction, which would divide by zero.
    return (p - a).crossProduct(direction).length() / direction.length();
}

}

// True when no coordinate, angle or radius read here is infinite or not a number. An object that
// is not a curve gives false; a curve of a kind without a branch below is judged by its end points
// alone.
bool HasFiniteGeometry(const AcDbObject* object)
{
    const AcDbCurve* curve = AcDbCurve::cast(object);
    if (curve == nullptr)
        return false;
    AcGePoint3d start;
    AcGePoint3d end;
    curve->getStartPoint(start);
    curve->getEndPoint(end);
    bool finite = AllFinite(start) && AllFinite(end);
    if (const AcDbArc* arc = AcDbArc::cast(curve)) {
        finite = finite && std::isfinite(arc->startAngle()) && std::isfinite(arc->endAngle()) &&
                 std::isfinite(arc->radius()) && AllFinite(arc->center());
    } else if (const AcDbCircle* circle = AcDbCircle::cast(curve)) {
        finite = finite && std::isfinite(circle->radius()) && AllFinite(circle->center());
    } else if (const AcDbEllipse* ellipse = AcDbEllipse::cast(curve)) {
        finite = finite && AllFinite(ellipse->minorAxis()) && AllFinite(ellipse->majorAxis()) &&
                 AllFinite(ellipse->center());
    } else if (const AcDbSpline* spline = AcDbSpline::cast(curve)) {
        int degree = 0;
        bool rational = false;
        bool closed = false;
        bool periodic = false;
        AcGePoint3dArray points;
        AcGeDoubleArray knots;
        AcGeDoubleArray weights;
        double pointTol = 0.0;
        double knotTol = 0.0;
        // If the spline data cannot be read, the end points alone decide.
        if (spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, pointTol, knotTol) ==
            Acad::eOk) {
            for (const AcGePoint3d& p : points)
                finite = finite && AllFinite(p);
            for (double k : knots)
                finite = finite && std::isfinite(k);
            for (double w : weights)
                finite = finite && std::isfinite(w);
        }
    }
    return finite;
}

int GetCurvePlane(const AcDbObject* object, AcGePlane& plane)
{
    // Set first, so that an object that is no entity, or an entity of a kind not handled below,
    // leaves the default plane. The status is kKrvDone in every case and does not tell the caller
    // which of these happened.
    plane = AcGePlane();
    if (AcDbEntity::cast(object) == nullptr) {
        ShowWarning(L"PointerObject error #1111");
        return kKrvDone;
    }
    if (const AcDbLine* line = AcDbLine::cast(object)) {
        plane = LinePlane(line);
    } else if (const AcDbArc* arc = AcDbArc::cast(object)) {
        plane = AcGePlane(arc->center(), arc->normal());
    } else if (const AcDbCircle* circle = AcDbCircle::cast(object)) {
        plane = AcGePlane(circle->center(), circle->normal());
    } else if (const AcDbEllipse* ellipse = AcDbEllipse::cast(object)) {
        plane = AcGePlane(ellipse->center(), ellipse->normal());
    } else if (const AcDbPolyline* polyline = AcDbPolyline::cast(object)) {
        // The first vertex only fixes the height of the plane. Moving the origin to the foot of
        // the world origin makes polylines on the same plane share it: a vertex (5, 7, 3) with the
        // normal along Z gives the origin (0, 0, 3).
        AcGePoint3d first;
        if (polyline->numVerts() > 0 && polyline->getPointAt(0, first) == Acad::eOk)
            plane = ThroughFootOfOrigin(AcGePlane(first, polyline->normal()));
    } else if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(object)) {
        AcGePoint3d first;
        if (polyline2d->getPointAtParam(0.0, first) == Acad::eOk)
            plane = AcGePlane(first, polyline2d->normal());
        else
            WriteDebugText("\ngetPointAtParam 9 Error");
    } else if (const AcDbSpline* spline = AcDbSpline::cast(object)) {
        AcDb::Planarity planarity = AcDb::kNonPlanar;
        const Acad::ErrorStatus es = spline->getPlane(plane, planarity);
        if (es != Acad::eOk || planarity == AcDb::kNonPlanar)
            WriteDebugText("\n*** Non-Planar Spline! ***");
        else
            plane = ThroughFootOfOrigin(plane);
    }
    return kKrvDone;
}

bool IsCurveOnPlane(const AcDbObject* object, const AcGePlane& plane)
{
    return IsCurveOnPlane(object, plane, g_inputTol);
}

bool IsCurveOnPlane(const AcDbObject* object, const AcGePlane& plane, const AcGeTol& tol)
{
    const AcDbCurve* curve = AcDbCurve::cast(object);
    if (curve == nullptr)
        return false;
    // Three points stand for the whole curve. The middle is needed for arcs: a half circle
    // standing upright on the plane has both ends on it, and only its middle, one radius away,
    // shows that it leaves the plane.
    AcGePoint3d start;
    AcGePoint3d end;
    AcGePoint3d middle;
    CheckCurveEndPoints(curve, start, end);
    GetCurveMidPoint(curve, middle);
    return plane.isOn(start, tol) && plane.isOn(end, tol) && plane.isOn(middle, tol);
}

bool IsPlanarCurve(const AcDbObject* object)
{
    AcGePlane plane;
    // The curve is tested against the plane derived from itself, with the input tolerance. An
    // entity that is not a curve gets a plane here but is refused by the test.
    GetCurvePlane(object, plane);
    return IsCurveOnPlane(object, plane);
}

double GetCurveLength(const AcDbObject* object)
{
    const AcDbCurve* curve = AcDbCurve::cast(object);
    double endParam = 0.0;
    double length = 0.0;
    // Each step needs the one before it. Any failure gives 0.0, which a caller cannot tell from a
    // curve without length.
    if (curve == nullptr || curve->getEndParam(endParam) != Acad::eOk ||
        curve->getDistAtParam(endParam, length) != Acad::eOk)
        return 0.0;
    return length;
}

// A failed read is logged and nothing more: the status stays kKrvDone and the caller goes on with
// whatever the point then holds.
int CheckCurveEndPoints(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end)
{
    Acad::ErrorStatus es = curve->getStartPoint(start);
    if (es != Acad::eOk)
        WriteDebugText((boost::format("\nError Getting SatartPoint 11: %d") % static_cast<int>(es)).str());
    es = curve->getEndPoint(end);
    if (es != Acad::eOk)
        WriteDebugText((boost::format("\nError Getting EndPoint 11: %d") % static_cast<int>(es)).str());
    return kKrvDone;
}

// The middle is that of the parameter range, not of the length. A polyline with two segments 1 and
// 9 long runs from 0 to 2, so the answer is its second vertex, at distance 1 of 10.
int GetCurveMidPoint(const AcDbCurve* curve, AcGePoint3d& point)
{
    double startParam = 0.0;
    double endParam = 0.0;
    Acad::ErrorStatus es = curve->getStartParam(startParam);
    if (es == Acad::eOk)
        es = curve->getEndParam(endParam);
    if (es == Acad::eOk) {
        // With an empty parameter range there is nothing to halve, so the start point serves as
        // the middle.
        es = startParam == endParam ? curve->getStartPoint(point)
                                    : curve->getPointAtParam(0.5 * (startParam + endParam), point);
    }
    if (es != Acad::eOk) {
        // Class names are plain ASCII.
        std::string name;
        for (const wchar_t* c = curve->isA()->name(); *c != L'\0'; ++c)
            name.push_back(static_cast<char>(*c));
        WriteDebugText((boost::format("\nMidPoint Error. StartParam: %f, EndParam: %f, Name: <%s>") % startParam %
                        endParam % name)
                           .str());
    }
    return kKrvDone;
}

// Finds a plane for the group that begins with the first curve. Any first curve but a line has its
// own plane, and that one is taken. A line needs a second curve to fix the plane;
// kListPlaneFromLine reports that none was found and the plane rests on the line alone. An empty
// list gives the default plane and kKrvDone.
int GetListPlane(const CurveList& curves, AcGePlane& plane, const AcGeTol& tol)
{
    plane = AcGePlane();
    if (curves.empty())
        return kKrvDone;
    const AcDbEntity* first = curves.front();
    // The class is compared exactly, so an entity of a class derived from AcDbLine is treated as
    // having a plane of its own.
    const AcDbLine* line = first != nullptr && first->isA() == AcDbLine::desc() ? AcDbLine::cast(first) : nullptr;
    if (line == nullptr) {
        GetCurvePlane(first, plane);
        return kKrvDone;
    }
    const AcGePoint3d a = line->startPoint();
    const AcGePoint3d b = line->endPoint();
    const AcGeVector3d direction = b - a;
    // A line shorter than the tolerance gives no direction to span a plane
    // with; it is then as alone as a single line.
    if (curves.size() > 1 && direction.length() > tol.equalPoint()) {
        for (auto it = std::next(curves.begin()); it != curves.end(); ++it) {
            const AcDbCurve* other = AcDbCurve::cast(*it);
            if (other == nullptr)
                continue;
            AcGePoint3d ends[2];
            CheckCurveEndPoints(other, ends[0], ends[1]);
            const AcGePoint3d* offLine = nullptr;
            for (const AcGePoint3d& p : ends) {
                // When both ends lie off the line, the second one is kept.
                if (PointToLineDistance(p, a, direction) > tol.equalPoint())
                    offLine = &p;
            }
            // A curve with both ends on the line, such as a collinear one, fixes no plane, so the
            // next curve is tried.
            if (offLine == nullptr)
                continue;
            // For a line from (0, 0, 0) to (10, 0, 0) and another from (10, 0, 0) to (10, 5, 0),
            // the plane passes through (10, 0, 0) along (-10, 0, 0) and (0, 5, 0), which is z = 0.
            const AcGePlane candidate(b, a - b, *offLine - b);
            // The end used to span the plane lies on it by construction; the other one exposes a
            // skew curve. The middle is not looked at here but later, in MoveCurvesOnPlane.
            if (candidate.isOn(ends[0], tol) && candidate.isOn(ends[1], tol)) {
                plane = candidate;
                return kKrvDone;
            }
        }
    }
    GetCurvePlane(first, plane);
    return kListPlaneFromLine;
}

int MoveCurvesOnPlane(CurveList& source, CurveList& target, const AcGePlane& plane, const AcGeTol& tol)
{
    // The target is emptied even when the source has nothing to give. Only an empty source fails;
    // if no curve lies on the plane, the status is kKrvDone with an empty target, which
    // TakeNextPlaneGroup checks for.
    target.clear();
    if (source.empty())
        return kKrvFailed;
    for (auto it = source.begin(); it != source.end();) {
        // The iterator steps on before the splice, since the moved node belongs to the target
        // afterwards. Both lists keep the original order.
        if (IsCurveOnPlane(*it, plane, tol))
            target.splice(target.end(), source, it++);
        else
            ++it;
    }
    return kKrvDone;
}

// Meant to be called until it returns kKrvFailed, which means the source is used up. Each
// successful call moves at least one entry out of the source, so such a loop ends. Entries dropped
// on the way are only removed from the list, not deleted.
int TakeNextPlaneGroup(CurveList& source, CurveList& target, AcGePlane& plane, const AcGeTol& tol)
{
    for (auto it = source.begin(); it != source.end();) {
        const AcDbEntity* entity = *it;
        if (entity == nullptr) {
            // Kept, it would stay first in the source for ever and no group
            // could ever be taken past it.
            ShowWarning(L"PointerObject error #1101-1");
            it = source.erase(it);
            continue;
        }
        // A block reference is kept without being asked for a plane; anything else that has none
        // is dropped, because no group could hold it.
        if (AcDbBlockReference::cast(entity) == nullptr) {
            AcGePlane own;
            AcDb::Planarity planarity = AcDb::kNonPlanar;
            if (entity->getPlane(own, planarity) != Acad::eOk || planarity == AcDb::kNonPlanar) {
                it = source.erase(it);
                continue;
            }
        }
        ++it;
    }
    target.clear();
    if (source.empty())
        return kKrvFailed;
    // With kListPlaneFromLine nothing is collected: the plane is just one of many through the
    // line, and curves that happen to lie on it would be grouped by chance. The line then leaves
    // alone below.
    if (GetListPlane(source, plane, tol) == kKrvDone) {
        if (!IsCurveOnPlane(source.front(), plane, tol))
            WriteDebugText("\n---Critical Mismatch 1---");
        MoveCurvesOnPlane(source, target, plane, tol);
    }
    // The first curve always leaves: when the plane came from a single line,
    // or when no curve lay on the plane found, every later call would find
    // the same plane again.
    if (target.empty())
        target.splice(target.end(), source, source.begin());
    return kKrvDone;
}

// Turns the normal of a line, circle or arc to the given direction; entities of other classes stay
// as they are. Codirectional is stricter than parallel, so an opposite normal is turned as well.
int AlignCurveNormal(AcDbEntity* curve, const AcGeVector3d& normal)
{
    if (curve == nullptr)
        return kKrvDone;
    const AcRxClass* cls = curve->isA();
    if (cls == AcDbLine::desc()) {
        AcDbLine* line = AcDbLine::cast(curve);
        if (!line->normal().isCodirectionalTo(normal, g_inputTol))
            line->setNormal(normal);
    } else if (cls == AcDbCircle::desc()) {
        AcDbCircle* circle = AcDbCircle::cast(curve);
        if (!circle->normal().isCodirectionalTo(normal, g_inputTol))
            circle->setNormal(normal);
    } else if (cls == AcDbArc::desc()) {
        AcDbArc* arc = AcDbArc::cast(curve);
        if (!arc->normal().isCodirectionalTo(normal, g_inputTol)) {
            // Seen from the other side, the arc runs the other way round:
            // its angles mirror about the Y axis of the new plane.
            double start = 3.0 * kPi - arc->endAngle();
            double end = 3.0 * kPi - arc->startAngle();
            // For an arc from 0 to 90 degrees whose normal is reversed, the start is 540 - 90 =
            // 450, reduced to 90, and the end 540 - 0 = 540, reduced to 180. Start and end change
            // places so that the arc still runs counter-clockwise. Old angles from 0 to 360
            // degrees give at most 540, so one subtraction is enough.
            if (start >= 2.0 * kPi)
                start -= 2.0 * kPi;
            if (end >= 2.0 * kPi)
                end -= 2.0 * kPi;
            // Both new angles are worked out before anything is set, as each comes from the
            // opposite old one.
            arc->setNormal(normal);
            arc->setStartAngle(start);
            arc->setEndAngle(end);
        }
    }
    return kKrvDone;
}

int TransformCurvesToXY(const CurveList& curves, const AcGePlane& workPlane)
{
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    workPlane.getCoordSystem(origin, xAxis, yAxis);
    // A rigid motion that takes the plane's origin to the world origin and its normal to Z. With
    // axes parallel to the world's and the origin (0, 0, 3), the point (4, 5, 3) lands on (4, 5,
    // 0).
    const AcGeMatrix3d toXY =
        AcGeMatrix3d::alignCoordSys(origin, xAxis, yAxis, workPlane.normal(), AcGePoint3d::kOrigin,
                                    AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    for (AcDbEntity* entity : curves) {
        if (entity == nullptr) {
            ShowWarning(L"Error 402-50");
            continue;
        }
        // The curves are changed in place. One that cannot be transformed is logged and stays in
        // the list where it was.
        if (entity->transformBy(toXY) != Acad::eOk)
            WriteDebugText("\nTransform Error");
    }
    return kKrvDone;
}

int TransformEntityToWorkPlane(AcDbEntity* entity)
{
    try {
        AcGePoint3d origin;
        AcGeVector3d xAxis;
        AcGeVector3d yAxis;
        g_workPlane.getCoordSystem(origin, xAxis, yAxis);
        // The same alignment as in TransformCurvesToXY with the two systems exchanged, so (4, 5,
        // 0) returns to (4, 5, 3) for the plane in the example there.
        const AcGeMatrix3d toPlane =
            AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                        AcGeVector3d::kZAxis, origin, xAxis, yAxis, g_workPlane.normal());
        // A null entity is passed over silently, and the status is kKrvDone even after a caught
        // exception.
        if (entity != nullptr)
            entity->transformBy(toPlane);
    } catch (const std::exception&) {
        ShowWarning(L"Error #886-07");
    }
    return kKrvDone;
}
