/*
 * Builds, resizes and removes the cursor highlight. BuildLoopTransients lets the region make its
 * hatch and polylines, styles them, moves them onto the plane and puts them in the shared list,
 * which owns them while the transient manager draws them. CurrentHighlightWidth works out a width
 * from the zoom, and ApplyHighlightWidth gives it to the polylines already shown.
 * ClearLoopTransients has to run before the list or its entities go away. Both global pointers
 * must be set before a highlight can be built.
 */
#include "picking/LoopTransients.h"

#include <utility>

#include "engine/loops/CKrvClosedLoop.h"
#include "host/database/AcCmTransparency.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbPolyline.h"
#include "host/display/AcGiTransientManager.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "picking/ViewRefresh.h"

TransientEntityList* g_highlightEntities = nullptr;
AcArray<int>* g_highlightViewports = nullptr;

namespace {

constexpr int kHatchColorIndex = 2;
constexpr int kWideOutlineColorIndex = 10;
constexpr int kThinOutlineColorIndex = 11;
// Opacity of the highlight's fill: the drawing stays readable beneath it.
constexpr double kHatchOpacity = 0.45;
// The wide outline covers a little under three pixels.
constexpr double kOutlinePixels = 3.0 * 0.8;

void PrepareHatch(AcDbHatch& hatch, const AcGePlane& plane)
{
    // The normal is set while the hatch still lies in the XY plane; set after the transform, it
    // would overwrite the orientation the plane gave.
    hatch.setNormal(AcGeVector3d::kZAxis);
    hatch.setColorIndex(kHatchColorIndex);
    hatch.setVisibility(AcDb::kVisible);
    hatch.setTransparency(AcCmTransparency(kHatchOpacity));
    TransformEntityToPlaneCoords(&hatch, plane);
}

void PreparePolyline(AcDbPolyline& polyline, const AcGePlane& plane, double width)
{
    polyline.setNormal(AcGeVector3d::kZAxis);
    polyline.setColorIndex(kWideOutlineColorIndex);
    polyline.setConstantWidth(width);
    polyline.setVisibility(AcDb::kVisible);
    TransformEntityToPlaneCoords(&polyline, plane);
}

}

int TransformEntityToPlaneCoords(AcDbEntity* entity, const AcGePlane& plane)
{
    if (entity == nullptr)
        return 100;
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    // For example, with the plane's origin at (10, 0, 5) and its axes parallel to the world's, the
    // point (1, 2, 0) goes to (11, 2, 5).
    const AcGeMatrix3d toPlane =
        AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                    AcGeVector3d::kZAxis, origin, xAxis, yAxis, plane.normal());
    // An entity that cannot take the transform stays where it is; the
    // highlight is a picture, not a result.
    entity->transformBy(toPlane);
    return 100;
}

int BuildLoopTransients(const CKrvClosedLoop& region, const AcGePlane& plane, double width,
                        double& appliedWidth)
{
    if (g_highlightEntities == nullptr || g_highlightViewports == nullptr)
        return 100;
    // The new entities are held locally until they are complete, so an exception during building
    // leaves the shared list unchanged.
    BoundaryEntities built;
    region.BuildBoundary(HatchAndPolyline, built);

    TransientEntityList copies;
    for (std::unique_ptr<AcDbEntity>& entity : built) {
        if (AcDbHatch* hatch = AcDbHatch::cast(entity.get())) {
            PrepareHatch(*hatch, plane);
        } else if (AcDbPolyline* polyline = AcDbPolyline::cast(entity.get())) {
            PreparePolyline(*polyline, plane, width);
            // Set only when a polyline was built; otherwise the caller's value stays as it was.
            appliedWidth = width;
            // Cloned after the preparation, so the copy already has the normal, visibility and
            // position on the plane; only its width and colour still differ.
            std::unique_ptr<AcDbEntity> thin(static_cast<AcDbEntity*>(polyline->clone()));
            if (AcDbPolyline* copy = AcDbPolyline::cast(thin.get())) {
                copy->setConstantWidth(0.0);
                copy->setColorIndex(kThinOutlineColorIndex);
                copies.push_back(std::move(thin));
            }
        }
    }
    // The thin copies come last, so that they draw over the wide outlines.
    const auto firstNew = g_highlightEntities->insert(g_highlightEntities->end(),
                                                      std::make_move_iterator(built.begin()),
                                                      std::make_move_iterator(built.end()));
    g_highlightEntities->insert(g_highlightEntities->end(), std::make_move_iterator(copies.begin()),
                                std::make_move_iterator(copies.end()));

    AcGiTransientManager* transients = acgiGetTransientManager();
    // List iterators survive insertion, so firstNew still marks the first entity of this call, and
    // entities from earlier calls are not added twice. When nothing was built it equals the end
    // and the loop does nothing.
    for (auto it = firstNew; it != g_highlightEntities->end(); ++it) {
        AcDbEntity* entity = it->get();
        // The fill sits with the drawing; the outlines stay on top of
        // everything, the previews' fills included.
        const AcGiTransientDrawingMode mode = AcDbHatch::cast(entity) != nullptr ? kAcGiMain : kAcGiDirectTopmost;
        // The manager gets a plain pointer while the list keeps the ownership, so the entity must
        // be erased from the manager before it is deleted.
        transients->addTransient(entity, mode, 0, *g_highlightViewports);
    }
    RedrawCurrentView();
    return 100;
}

void ClearLoopTransients()
{
    if (g_highlightEntities == nullptr)
        return;
    AcGiTransientManager* transients = acgiGetTransientManager();
    // Stands in for the viewport list when that pointer is null.
    const AcArray<int> none;
    for (std::unique_ptr<AcDbEntity>& entity : *g_highlightEntities)
        transients->eraseTransient(entity.get(), g_highlightViewports != nullptr ? *g_highlightViewports : none);
    // Deletes the entities, so it has to follow the loop that takes them out of the display.
    g_highlightEntities->clear();
}

bool CurrentHighlightWidth(double& width)
{
    double viewSize = 0.0;
    double screen[3] = {0.0, 0.0, 0.0};
    // The second element is the screen's height in pixels. The negated comparison rejects zero,
    // negative and NaN heights alike, and the width is left untouched on failure.
    if (!ReadRealVariable(L"VIEWSIZE", viewSize) || !ReadPointVariable(L"SCREENSIZE", screen) || !(screen[1] > 0.0))
        return false;
    // A view 540 units high on a screen of 1080 pixels gives 0.5 units per pixel, so the width
    // becomes 0.5 x 2.4 = 1.2.
    width = viewSize / screen[1] * kOutlinePixels;
    return true;
}

int ApplyHighlightWidth(double width)
{
    if (g_highlightEntities == nullptr)
        return 0;
    int changed = 0;
    AcGiTransientManager* transients = acgiGetTransientManager();
    const AcArray<int> none;
    for (std::unique_ptr<AcDbEntity>& entity : *g_highlightEntities) {
        AcDbPolyline* polyline = AcDbPolyline::cast(entity.get());
        double current = 0.0;
        // The width itself tells the wide outlines from the thin copies. An outline given width 0
        // would therefore count as thin and be skipped by later calls. Hatches and polylines
        // without one constant width are passed over too.
        if (polyline == nullptr || polyline->getConstantWidth(current) != Acad::eOk || current == 0.0)
            continue;
        polyline->setConstantWidth(width);
        // Changing the entity does not alter what is already displayed; the manager has to be told
        // to draw it again.
        transients->updateTransient(polyline, g_highlightViewports != nullptr ? *g_highlightViewports : none);
        ++changed;
    }
    return changed;
}
