#pragma once
#include <windows.h>

#include "host/display/ViewTransform.h"

class AcDbDatabase;

namespace host {

// Paints the drawing as the view shows it: the entities of model space,
// the selected ones marked, then the transient graphics of the current
// viewport in their drawing modes.  Curves are drawn as polylines sampled
// finely enough that no chord is longer than a few pixels.
class DrawingPainter
{
public:
    static const COLORREF kBackground;

    // Paints the whole client area of width x height pixels into dc.
    static void Paint(HDC dc, int width, int height, const ViewTransform& view, AcDbDatabase* database);
    // RGB of an entry of the 256-colour table.
    static COLORREF IndexColor(int index);
};

}
