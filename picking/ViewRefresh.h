#pragma once
// The current view as the host's system variables describe it, and the
// redraw that setting it again gives.  Transient graphics show their changes
// only when the view is drawn anew, so every change to the pick mode's
// transients ends with a redraw.
class AcDbViewTableRecord;

// Fills the record from VIEWMODE, BACKZ, VIEWCTR, FRONTZ, LENSLENGTH,
// TARGET, VIEWDIR, VIEWSIZE and VIEWTWIST; centre, target and direction in
// display coordinates, the width 1 so that the height rules.
void CaptureCurrentView(AcDbViewTableRecord& view);

// Captures the current view and sets it again, which redraws the drawing and
// its transient graphics.
void RedrawCurrentView();

// Reads a system variable of type short, real or point; false when the host
// does not know it.
bool ReadIntVariable(const wchar_t* name, int& value);
bool ReadRealVariable(const wchar_t* name, double& value);
bool ReadPointVariable(const wchar_t* name, double (&point)[3]);
