#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeTol.h"

// Process-wide settings of the geometry library.
struct HOST_API AcGeContext
{
    // The global tolerance every operation without an explicit one uses.
    static AcGeTol gTol;
};
