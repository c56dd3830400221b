#include "picking/BoundaryRun.h"

#include <chrono>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "engine/elements/CToleranceSetup.h"
#include "engine/elements/CurveConversion.h"
#include "engine/elements/EngineRunGuard.h"
#include "engine/elements/FuzzValues.h"
#include "engine/loops/FindRegions.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbCurve.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbExtents.h"
#include "host/database/AcDbSpline.h"
#include "picking/CDivData.h"
#include "picking/ElementConversion.h"
#include "picking/EntityCollection.h"
#include "picking/Layers.h"

const wchar_t kTooLargeToMeasure[] = L"The drawing is too large to be measured in double precision.";

namespace {

constexpr double kShortestCurve = 1e-5;

void DebugTrace(const std::string& text)
{
    if (g_debugTrace)
        WriteDebugText(text);
}

// Self-intersecting splines are replaced by their pieces, each under the
// source of the spline it came from.
void SplitSelfIntersectingSplines(CSourceCurveMap& mainMap)
{
    // Both lists are filled first and applied after the walk, so a spline's source is read before
    // the spline is erased and its pieces are not visited themselves.
    std::vector<std::pair<AcDbObjectId, std::unique_ptr<AcDbCurve>>> inserts;
    std::vector<AcDbEntity*> removals;
    for (AcDbEntity* curve : mainMap.Curves()) {
        if (AcDbSpline::cast(curve) == nullptr)
            continue;
        std::list<std::unique_ptr<AcDbCurve>> pieces;
        SplitSelfIntersectingSpline(curve, pieces);
        // No pieces means the spline stays in the map as it is.
        if (pieces.empty())
            continue;
        removals.push_back(curve);
        const AcDbObjectId source = mainMap.SourceOf(curve);
        for (auto& piece : pieces)
            inserts.emplace_back(source, std::move(piece));
    }
    for (AcDbEntity* curve : removals)
        mainMap.Erase(curve);
    for (auto& insert : inserts)
        mainMap.Insert(insert.first, std::move(insert.second));
}

// Finite geometry and planarity are tested first, so the length is measured only on curves that
// passed.
void DropUnusableCurves(CSourceCurveMap& mainMap)
{
    for (AcDbEntity* curve : mainMap.Curves()) {
        if (!HasFiniteGeometry(curve) || !IsPlanarCurve(curve))
            mainMap.Erase(curve);
    }
    for (AcDbEntity* curve : mainMap.Curves()) {
        if (GetCurveLength(curve) < kShortestCurve)
            mainMap.Erase(curve);
    }
}

// Areas are sums of products of two coordinates; beyond this magnitude of a
// coordinate or a length such sums could leave double precision, and the
// run would print infinite or undefined figures instead of none.
constexpr double kLargestMeasurable = 1e150;

bool Measurable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestMeasurable;
}

bool Measurable(const AcGePoint3d& p)
{
    return Measurable(p.x) && Measurable(p.y) && Measurable(p.z);
}

// Every curve's extents and length lie within what double precision can
// measure.  Curves whose own data are not finite are left to the step that
// drops them.
bool DrawingIsMeasurable(const CSourceCurveMap& mainMap)
{
    for (AcDbEntity* curve : mainMap.Curves()) {
        if (!HasFiniteGeometry(curve))
            continue;
        AcDbExtents extents;
        if (curve->getGeomExtents(extents) != Acad::eOk || !Measurable(extents.minPoint()) ||
            !Measurable(extents.maxPoint()) || !Measurable(GetCurveLength(curve)))
            return false;
    }
    return true;
}

// Circles and arcs first, in reverse order, so that a plane is taken from a
// curve that spans one whenever there is such a curve; the rest after them.
CurveList OrderedCurveList(const CSourceCurveMap& mainMap)
{
    CurveList curves;
    // Line A, arc B, line C and circle D come out as D, B, A, C.
    for (AcDbEntity* curve : mainMap.Curves()) {
        if (curve->isA() == AcDbCircle::desc() || curve->isA() == AcDbArc::desc())
            curves.push_front(curve);
        else
            curves.push_back(curve);
    }
    return curves;
}

// The planes of the curves, each with the number of curves on it; equal
// counts keep the order they were found in.
using PlaneGroups = std::multimap<int, AcGePlane>;

// Works on a copy that shrinks as planes are found, so the caller's list keeps its curves. Each
// round looks for a plane, counts the curves on it and drops the front curve, which guarantees an
// end even when no plane is found. The groups are emptied on an abort so that no partial count is
// used.
void CollectPlaneGroups(const CurveList& curves, PlaneGroups& groups)
{
    CurveList copy(curves);
    try {
        while (!copy.empty()) {
            AcGePlane plane;
            if (GetListPlane(copy, plane, g_inputTol) == kKrvDone) {
                // The front curve counts as the first. If the first, third and fourth of five
                // curves share the plane, the count ends at 3 and the second and fifth stay for
                // later rounds.
                int count = 1;
                for (auto it = std::next(copy.begin()); it != copy.end();) {
                    if (IsCurveOnPlane(*it, plane, g_inputTol)) {
                        // A curve that lies on two planes, such as a line where they meet, counts
                        // only for the one found first.
                        it = copy.erase(it);
                        ++count;
                    } else {
                        ++it;
                    }
                }
                // The count is the key, so the fullest plane ends up last in the map.
                groups.emplace(count, plane);
            }
            copy.pop_front();
            CheckAbort();
        }
    } catch (const krv_exception&) {
        copy.clear();
        groups.clear();
        throw;
    }
}

// A normal of (0,0,-1) becomes (0,0,1) through the same point; a vertical plane, with z equal to
// 0, keeps its direction.
AcGePlane UpwardPlane(const AcGePlane& plane)
{
    if (plane.normal().z < 0.0)
        return AcGePlane(plane.pointOnPlane(), -plane.normal());
    return plane;
}

void AlignCurves(const CurveList& curves, const AcGeVector3d& normal)
{
    for (AcDbEntity* curve : curves)
        AlignCurveNormal(curve, normal);
}

// Every curve off the work plane is projected onto it, group by group of
// curves that share a plane.  A projection that fails leaves the curve as
// it is.
void ProjectOtherGroups(CSourceCurveMap& mainMap, CurveList& curves, const AcGePlane& workPlane,
                        CurveList& onPlane)
{
    // Each group is taken off the curve list. When no further plane is found, what remains there
    // never reaches onPlane and takes no part in the run.
    while (!curves.empty()) {
        CurveList group;
        AcGePlane groupPlane;
        if (TakeNextPlaneGroup(curves, group, groupPlane, g_inputTol) != kKrvDone)
            break;
        groupPlane = UpwardPlane(groupPlane);
        AlignCurves(group, groupPlane.normal());
        for (AcDbEntity*& entity : group) {
            const AcDbCurve* curve = AcDbCurve::cast(entity);
            if (curve == nullptr)
                continue;
            AcDbCurve* projected = nullptr;
            const Acad::ErrorStatus status = curve->getOrthoProjectedCurve(workPlane, projected);
            if (status == Acad::eOk && projected != nullptr) {
                std::unique_ptr<AcDbEntity> owned(projected);
                // The map takes over the projection, and the group's entry must follow it, as the
                // list would otherwise keep pointing at the replaced curve.
                if (mainMap.Replace(entity, std::move(owned)))
                    entity = projected;
            } else {
                delete projected;
                WriteDebugText("\ngetOrthoProjectedCurve Error: (" + std::to_string(static_cast<int>(status)) + ")");
            }
        }
        // The whole group moves on, including entries that were skipped or could not be projected.
        onPlane.splice(onPlane.end(), group);
        CheckAbort();
    }
}

}

// The id starts as null and stays so for any mode other than 0 or 1, or when there is no working
// database. The last test catches these cases together with a named layer that gave no id.
void ResolveTargetLayer(CDivData& context)
{
    context.m_TargetLayerId.setNull();
    const CSettingsData& settings = CurrentSettings();
    if (settings.m_LayerMode == 0) {
        AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
        if (database != nullptr) {
            context.m_TargetLayerId = database->clayer();
            MakeLayerUsable(context.m_TargetLayerId);
        }
    } else if (settings.m_LayerMode == 1) {
        FindOrCreateLayer(settings.m_LayerName, context.m_TargetLayerId);
    }
    if (context.m_TargetLayerId.isNull())
        FindOrCreateLayer(L"Zonimax", context.m_TargetLayerId);
}

int RunEngineOnXY(CDivData& context, const CurveList& curves)
{
    const std::vector<const AcDbEntity*> entities(curves.begin(), curves.end());
    context.m_Tolerance = CToleranceSetup(entities, CurrentSettings());
    if (context.m_Tolerance.Status() == kKrvFailed)
        ShowWarning(L"Critical FUZZ error.");
    ConvertCurvesToElements(curves, context.MainElementList);
    CRegionOptions options;
    options.m_IslandDetection = CSettingsData::IsIslandDetectionOn();
    context.m_Report = FindRegions(context.RegionLists(), context.m_Tolerance, options);
    if (!context.m_Regions.empty())
        g_runStatus = 2;
    return kKrvDone;
}

int RunBoundaryPass(CDivData& context)
{
    CurveList curves;
    CurveList onPlane;
    CurveList source;
    try {
        SplitSelfIntersectingSplines(context.MainMap);
        DebugTrace("\nMainMap size: " + std::to_string(context.MainMap.Size()));
        if (!DrawingIsMeasurable(context.MainMap)) {
            context.ClearMainMap();
            ShowWarning(kTooLargeToMeasure);
            return kKrvFailed;
        }
        DropUnusableCurves(context.MainMap);
        ResolveTargetLayer(context);
        curves = OrderedCurveList(context.MainMap);

        PlaneGroups groups;
        CollectPlaneGroups(curves, groups);
        if (groups.empty()) {
            context.ClearMainMap();
            ShowNoClosedAreaWarning();
            return kKrvFailed;
        }
        const AcGePlane found = std::prev(groups.end())->second;
        MoveCurvesOnPlane(curves, onPlane, found, g_inputTol);
        const AcGePlane workPlane = UpwardPlane(found);
        AlignCurves(onPlane, workPlane.normal());
        ProjectOtherGroups(context.MainMap, curves, workPlane, onPlane);

        g_workPlane = workPlane;
        context.m_WorkPlane = workPlane;
        TransformCurvesToXY(onPlane, workPlane);
        source.splice(source.end(), onPlane);

        RunEngineOnXY(context, source);
        source.clear();
    } catch (const krv_exception&) {
        curves.clear();
        source.clear();
        onPlane.clear();
        context.ClearMainMap();
        WriteDebugText("\nTHROW 2\n");
    }
    context.ClearMainMap();
    return kKrvDone;
}

void RunBoundaryStep(CDivData& context)
{
    // The engine's own guard turns a cancel into a quiet end and any other
    // failure into one warning, so nothing leaves the worker thread.
    RunEngineStep([&context] { return RunBoundaryPass(context); });
    // The step's result is not used, so the pause follows a failed pass as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}
