/*
 * Answers selection and snap queries by walking the visible entities of model space once per query
 * and testing them in the XY plane. The queries go through ForEachEntity, so hidden entities are
 * never returned, and byHandles builds on all() for the same reason. Curves are told apart with
 * AcDbCurve::cast and measured on their geometry where the question needs it, while other entities
 * fall back to their extents. Nothing is kept between calls: the current document is looked up
 * anew by each walk.
 */
#include "host/database/ModelSpace.h"
#include "host/program/DrawingSelectionSource.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "host/app/AcApDocManager.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbBlockTableRecordIterator.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbCurve.h"
#include "host/database/AcDbDatabase.h"

namespace host {

namespace {

// Points along a curve that a crossing box is tested with.
constexpr int kCrossingSamples = 256;

// Calls visit for every visible entity of model space, open for read.
void ForEachEntity(const std::function<void(const AcDbEntity&)>& visit)
{
    ForEachModelSpaceEntity(curDoc()->database(), [&](const AcDbEntity& entity) {
        if (entity.visibility() == AcDb::kVisible)
            visit(entity);
    });
}

// The edges count as inside, and z is ignored.
bool Inside(const AcGePoint3d& p, double minX, double minY, double maxX, double maxY)
{
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

// Tests 257 points evenly spaced in parameter, both ends included: for parameters 0 to 2, i = 128
// gives 1.0. A curve whose parameter range cannot be read counts as not crossing, and a sample
// that fails is passed over.
bool CurveCrosses(const AcDbCurve& curve, double minX, double minY, double maxX, double maxY)
{
    double start = 0.0;
    double end = 0.0;
    if (curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk)
        return false;
    for (int i = 0; i <= kCrossingSamples; ++i) {
        AcGePoint3d point;
        if (curve.getPointAtParam(start + (end - start) * i / kCrossingSamples, point) == Acad::eOk &&
            Inside(point, minX, minY, maxX, maxY))
            return true;
    }
    return false;
}

double Distance2d(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Keeps the candidate when it is the closest within the radius so far.
struct Nearest {
    // Held by reference, so a Nearest must not outlive the point it was built with.
    const AcGePoint3d& point;
    // Starts at the search radius and shrinks with each accepted candidate. With radius 5 and
    // candidates at 4, 6 and 4, the first is taken, the second refused and the third replaces the
    // first, because a tie goes to the later one.
    double best;
    AcGePoint3d found;
    bool any = false;

    void consider(const AcGePoint3d& candidate)
    {
        const double distance = Distance2d(candidate, point);
        if (distance <= best) {
            best = distance;
            found = candidate;
            any = true;
        }
    }
};

}

std::vector<AcDbObjectId> DrawingSelectionSource::all()
{
    std::vector<AcDbObjectId> ids;
    ForEachEntity([&ids](const AcDbEntity& entity) { ids.push_back(entity.objectId()); });
    return ids;
}

std::vector<AcDbObjectId> DrawingSelectionSource::inBox(const AcGePoint3d& a, const AcGePoint3d& b, bool crossing)
{
    // The corners may come in any order, so the box is sorted first.
    const double minX = std::min(a.x, b.x);
    const double minY = std::min(a.y, b.y);
    const double maxX = std::max(a.x, b.x);
    const double maxY = std::max(a.y, b.y);
    std::vector<AcDbObjectId> ids;
    ForEachEntity([&](const AcDbEntity& entity) {
        AcDbExtents extents;
        // Without extents there is nothing to test, so the entity is left out.
        if (entity.getGeomExtents(extents) != Acad::eOk)
            return;
        // Both boxes are parallel to the axes, so two opposite corners inside mean that the whole
        // extents are inside.
        const bool whole = Inside(extents.minPoint(), minX, minY, maxX, maxY) &&
                           Inside(extents.maxPoint(), minX, minY, maxX, maxY);
        bool taken = whole;
        if (!taken && crossing) {
            const bool apart = extents.maxPoint().x < minX || extents.minPoint().x > maxX ||
                               extents.maxPoint().y < minY || extents.minPoint().y > maxY;
            const AcDbCurve* curve = AcDbCurve::cast(&entity);
            // Overlapping extents are enough for an entity that is no curve. A curve must also
            // have a sampled point in the box: a circle of radius 10 around the origin is not
            // taken by a box from -1 to 1, though their extents overlap.
            taken = !apart && (curve == nullptr || CurveCrosses(*curve, minX, minY, maxX, maxY));
        }
        if (taken)
            ids.push_back(entity.objectId());
    });
    return ids;
}

std::vector<AcDbObjectId> DrawingSelectionSource::atPoint(const AcGePoint3d& point, double radius)
{
    std::vector<AcDbObjectId> ids;
    ForEachEntity([&](const AcDbEntity& entity) {
        // The walk has no way to stop early, so later entities are skipped here. The result holds
        // at most one id.
        if (!ids.empty())
            return;
        if (const AcDbCurve* curve = AcDbCurve::cast(&entity)) {
            AcGePoint3d closest;
            if (curve->getClosestPointTo(point, closest) == Acad::eOk && Distance2d(closest, point) <= radius)
                ids.push_back(entity.objectId());
            return;
        }
        AcDbExtents extents;
        if (entity.getGeomExtents(extents) == Acad::eOk &&
            Inside(point, extents.minPoint().x - radius, extents.minPoint().y - radius,
                   extents.maxPoint().x + radius, extents.maxPoint().y + radius))
            ids.push_back(entity.objectId());
    });
    return ids;
}

std::vector<AcDbObjectId> DrawingSelectionSource::byHandles(const std::vector<std::uint64_t>& handles)
{
    // Looking the handles up among all() drops unknown and hidden ones. The result follows the
    // order of the handles, each id once: 7, 3, 7 gives 7, 3.
    const std::vector<AcDbObjectId> selectable = all();
    std::vector<AcDbObjectId> ids;
    for (std::uint64_t handle : handles)
        for (const AcDbObjectId& id : selectable)
            if (id.handle() == handle && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
    return ids;
}

bool DrawingSelectionSource::FindOsnapPoint(const AcGePoint3d& point, int osmode, double radius, AcGePoint3d& found)
{
    Nearest nearest{point, radius, AcGePoint3d()};
    ForEachEntity([&](const AcDbEntity& entity) {
        const AcDbCurve* curve = AcDbCurve::cast(&entity);
        if (curve == nullptr)
            return;
        AcGePoint3d candidate;
        if ((osmode & 1) != 0) {
            if (curve->getStartPoint(candidate) == Acad::eOk)
                nearest.consider(candidate);
            if (curve->getEndPoint(candidate) == Acad::eOk)
                nearest.consider(candidate);
        }
        double end = 0.0;
        double length = 0.0;
        double middle = 0.0;
        // The midpoint is found by length, because equal steps in parameter need not be equal
        // steps along a curve. A curve of length 10 is asked for the parameter at distance 5, then
        // for the point there.
        if ((osmode & 2) != 0 && curve->getEndParam(end) == Acad::eOk && curve->getDistAtParam(end, length) == Acad::eOk &&
            curve->getParamAtDist(length / 2.0, middle) == Acad::eOk &&
            curve->getPointAtParam(middle, candidate) == Acad::eOk)
            nearest.consider(candidate);
        // The centre itself must lie within the radius of the point; being close to the circle or
        // arc does not count.
        if ((osmode & 4) != 0) {
            if (const AcDbCircle* circle = AcDbCircle::cast(curve))
                nearest.consider(circle->center());
            else if (const AcDbArc* arc = AcDbArc::cast(curve))
                nearest.consider(arc->center());
        }
        if ((osmode & 512) != 0 && curve->getClosestPointTo(point, candidate) == Acad::eOk)
            nearest.consider(candidate);
    });
    // When nothing was near enough, found keeps the value the caller gave it.
    if (nearest.any)
        found = nearest.found;
    return nearest.any;
}

}
