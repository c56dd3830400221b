#include "tools/regions/DrawingRegions.h"

#include <memory>
#include <utility>

#include "core/CSettingsData.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"
#include "host/database/DxfReader.h"
#include "host/database/ModelSpace.h"
#include "host/editor/SelectionSets.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "picking/BoundaryRun.h"
#include "picking/CDivData.h"
#include "picking/EntityCollection.h"

namespace {

// Nobody is there to close a warning box, so the run's warnings are kept
// for the caller; the presenter before comes back when the run is over.
class WarningRecorder {
public:
    explicit WarningRecorder(std::vector<std::wstring>& warnings)
        : m_Previous(SetWarningPresenter(
              [&warnings](const std::wstring&, const std::wstring& text) { warnings.push_back(text); }))
    {
    }
    ~WarningRecorder() { SetWarningPresenter(std::move(m_Previous)); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

private:
    WarningPresenter m_Previous;
};

// What the host's "ALL" selects: every entity of model space that is not
// hidden by its own visibility, in drawing order.
std::vector<AcDbObjectId> VisibleModelSpaceEntities(AcDbDatabase& database)
{
    std::vector<AcDbObjectId> ids;
    host::ForEachModelSpaceEntity(&database, [&ids](const AcDbEntity& entity) {
        if (entity.visibility() == AcDb::kVisible)
            ids.push_back(entity.objectId());
    });
    return ids;
}

// The engine's XY plane is the work plane's own coordinate system; this
// takes its points back into the drawing, as the pick mode does with
// what it shows.
AcGeMatrix3d WorkPlaneToDrawing(const AcGePlane& workPlane)
{
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    workPlane.getCoordSystem(origin, xAxis, yAxis);
    return AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                       AcGeVector3d::kZAxis, origin, xAxis, yAxis, workPlane.normal());
}

// The state a command sets up before its run: the input tolerance of the
// application object, a settings record, no pending cancel.
void PrepareRun(AcDbDatabase& database, bool islandDetection, double customTolerance)
{
    acdbSetWorkingDatabase(&database);
    host::SelectionSets::instance().reset();
    g_inputTol.setEqualPoint(0.001);
    g_inputTol.setEqualVector(0.001);
    g_settings = std::make_unique<CSettingsData>();
    g_settings->m_IslandDetection = islandDetection ? 1 : 0;
    if (customTolerance > 0.0) {
        // 1 is the custom tolerance mode.
        g_settings->m_ToleranceMode = 1;
        g_settings->m_CustomTolerance = customTolerance;
    }
    g_runStatus = 0;
    RequestAbort(false);
}

void CollectRegions(CDivData& context, DrawingRegions& result)
{
    const AcGeMatrix3d toDrawing = WorkPlaneToDrawing(context.m_WorkPlane);
    for (CKrvClosedLoop& region : context.m_Regions) {
        RegionMeasures measures;
        measures.netArea = region.GetArea();
        measures.outerPerimeter = region.GetPerimeter();
        measures.islands = region.IslandCount();
        measures.labelPoint = AcGePoint3d(region.m_LabelPoint.x, region.m_LabelPoint.y, 0.0);
        measures.labelPoint.transformBy(toDrawing);
        result.regions.push_back(measures);
    }
}

}

DrawingFile ReadDrawingFile(const std::wstring& path, AcDbDatabase& database)
{
    DrawingFile file;
    DxfReader reader;
    file.read = reader.readFile(path, database) == Acad::eOk;
    if (!file.read)
        file.error = reader.error().empty() ? L"the drawing cannot be read" : reader.error();
    file.notices = reader.warnings();
    for (const auto& skipped : reader.entitiesSkipped())
        file.notices.push_back(L"skipped " + std::to_wstring(skipped.second) + L" " + skipped.first);
    return file;
}

DrawingRegions FindDrawingRegions(AcDbDatabase& database, bool islandDetection, double customTolerance)
{
    DrawingRegions result;
    WarningRecorder recorder(result.warnings);
    PrepareRun(database, islandDetection, customTolerance);
    const std::vector<AcDbObjectId> entities = VisibleModelSpaceEntities(database);
    {
        // The context's destructor erases the temporary block; its warnings
        // belong to the run as well.
        CDivData context;
        host::SelectionSets::instance().create(entities, context.m_SelectionSet);
        if (CollectSelectedEntities(context) == 1) {
            result.status = RunBoundaryPass(context);
            CollectRegions(context, result);
        } else {
            // Texts, hatches, points: nothing the run measures.  A run that
            // finds nothing says so.
            ShowNoClosedAreaWarning();
        }
    }
    host::SelectionSets::instance().reset();
    return result;
}
