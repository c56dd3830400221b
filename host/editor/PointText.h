#pragma once
#include <string>

#include "host/HostApi.h"

namespace host {

// A point as typed on the command line: "x,y" or "x,y,z" (z 0 when left
// out), or "@dx,dy[,dz]" relative to the base point when there is one.
// Blanks around the numbers are allowed; anything else makes it no point.
HOST_API bool ParsePointText(const std::wstring& text, const double* base, double point[3]);

}
