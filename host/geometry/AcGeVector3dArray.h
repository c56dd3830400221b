/*
 * Gives the host's array template a short name for 3D vectors.
 */
#pragma once
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGeVector3d.h"

typedef AcArray<AcGeVector3d> AcGeVector3dArray;
