/*
 * Names the array type that holds sequences of 2D points.
 */
#pragma once
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGePoint2d.h"

typedef AcArray<AcGePoint2d> AcGePoint2dArray;
