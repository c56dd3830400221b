#pragma once
// The cursor highlight of the pick mode: the region under the cursor drawn
// over the drawing as transient graphics (a translucent solid fill, a wide
// outline and a thin outline on top), never added to the drawing.  The wide
// outline's width follows the zoom, so that it keeps its width on the screen;
// the thin copy keeps width 0 and so stays visible at any zoom.
#include <list>
#include <memory>

#include "host/database/AcDbEntity.h"
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGePlane.h"

class CKrvClosedLoop;

using TransientEntityList = std::list<std::unique_ptr<AcDbEntity>>;

// The highlight's entities and the viewports they show in.  The pick mode
// points them at its run context's lists while it runs; null otherwise,
// which makes the operations below do nothing.
extern TransientEntityList* g_highlightEntities;
extern AcArray<int>* g_highlightViewports;

// Transforms the entity by the matrix that takes the XY plane's coordinate
// system (origin, axes, normal) onto the plane's.  Returns 100.
int TransformEntityToPlaneCoords(AcDbEntity* entity, const AcGePlane& plane);

// Builds the highlight of the region on the plane with the wide outline of
// the given width, shows it and redraws the view.  The applied width takes
// that width.  Returns 100.
int BuildLoopTransients(const CKrvClosedLoop& region, const AcGePlane& plane, double width,
                        double& appliedWidth);

// Takes every highlight entity out of the transient graphics, deletes it and
// empties the list.
void ClearLoopTransients();

// The wide outline's width at the current zoom: a little under three pixels
// of drawing height (VIEWSIZE over the screen's height in pixels, times 3 x
// 0.8).  False when the host reports no usable view or screen size.
bool CurrentHighlightWidth(double& width);

// Gives every highlight polyline that has a constant width other than 0 the
// new width and updates it in the transient graphics; the thin copies keep
// their width 0.  Returns how many polylines changed.
int ApplyHighlightWidth(double width);
