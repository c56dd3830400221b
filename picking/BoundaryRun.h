#pragma once
// The computation step of a run: the curves the selection step left in the
// run context become its regions and outlines.  Runs on the computation
// worker while the user-interface thread waits in the progress dialog.
#include "picking/CurvePlane.h"

class CDivData;

// 100 when the run went through (regions found or not, or cancelled), 700
// when no curve spans a plane or the curves are too large to be measured in
// double precision (then with the one warning below).  Leaves MainMap empty.
int RunBoundaryPass(CDivData& context);
extern const wchar_t kTooLargeToMeasure[];
// The worker's entry: the pass, then a short pause for the dialog's last
// frame.  Never throws.
void RunBoundaryStep(CDivData& context);

// The second half of the pass, once every curve lies on the XY plane: the
// tolerances and the elements, then FindRegions into the context's lists
// (its report in m_Report).  The
// curves stay the caller's.  Sets g_runStatus to 2 when regions were found;
// a cancel ends it by krv_exception 755 with the context's lists emptied.
int RunEngineOnXY(CDivData& context, const CurveList& curves);

// The layer that inserted objects go to, by the layer mode of the settings:
// the current layer made usable, or the layer the settings name; the
// product's own layer when neither can be had.  Into m_TargetLayerId.
void ResolveTargetLayer(CDivData& context);
