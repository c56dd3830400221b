#pragma once
#include "host/HostApi.h"
#include "host/editor/AdsDefs.h"

// Asks for a point on the command line and waits, running the message loop
// (timers, posted messages and modeless windows keep working).  The answer:
// a click in the drawing (snapped as SNAPMODE and OSMODE ask; the input
// point monitors see the click's point before the call returns), a point
// typed as "x,y[,z]" or "@dx,dy" from the base point, RTNONE for Enter,
// RTCAN for Escape or U+0003 sent to the command line.  The point is in
// user coordinates.
HOST_API int acedGetPoint(const ads_point basePoint, const wchar_t* prompt, ads_point result);
