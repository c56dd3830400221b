/*
 * Names the array type that holds sequences of 3D points.
 */
#pragma once
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGePoint3d.h"

typedef AcArray<AcGePoint3d> AcGePoint3dArray;
