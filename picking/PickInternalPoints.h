#pragma once
// The interactive half of the command: after a run that found regions, the
// user picks points inside them.  The region under the cursor is highlighted
// with its area and perimeter beside the cursor; each pick colours a new
// region and adds it to the result window, or selects the row of a region
// already there, until Enter or Escape.  Runs on the host's user-interface
// thread once the workers have ended; the drawing modes it changes are put
// back on every way out.
class CDivData;
class IResultWindow;

// With the plug-in's result window (dialogs/CCulcDialog.h), which is built
// on the lists and dialogs above this folder and so is defined there.
// Returns 100.
int PickInternalPoints(CDivData& context);
// With the given result window side (tests give one that records).
// Returns 100.
int PickInternalPoints(CDivData& context, IResultWindow& resultWindow);
