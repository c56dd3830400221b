#pragma once
#include "host/HostApi.h"
#include "host/rx/AcRx.h"

class AcDbViewTableRecord;
class AcDbViewport;

// Applies the view to the current viewport and repaints it at once,
// transient graphics included.  The record's centre is in display
// coordinates around its target; the view shows at least its width and
// height (a record with width 1, as a view captured from the system
// variables has, is ruled by its height).  The host shows plan views only:
// the direction and the twist are kept in VIEWDIR and VIEWTWIST but do not
// turn the picture.  The viewport argument is not supported (null only).
HOST_API Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport* viewport);
