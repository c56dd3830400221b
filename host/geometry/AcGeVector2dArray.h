/*
 * Gives the host's array template a short name for 2D vectors.
 */
#pragma once
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGeVector2d.h"

typedef AcArray<AcGeVector2d> AcGeVector2dArray;
