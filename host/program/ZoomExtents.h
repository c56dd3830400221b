#pragma once

class AcDbDatabase;

namespace host {

// Fits the view to the extents of model space; an empty drawing keeps the
// view.  False when there was nothing to fit.
bool ZoomExtents(AcDbDatabase* database);

}
