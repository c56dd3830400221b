#pragma once
#include "host/HostApi.h"
#include "host/editor/AdsDefs.h"

// Converts a point (or, with displacement non-zero, a vector) between the
// world (0), user (1) and display (2; 3 is taken as 2) coordinate systems,
// each given as an RTSHORT result buffer.  The user system follows UCSORG,
// UCSXDIR and UCSYDIR; the display system looks along VIEWDIR at TARGET,
// turned by VIEWTWIST.  Entity systems (RTENAME) are not supported.
HOST_API int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int displacement,
                       ads_point result);
