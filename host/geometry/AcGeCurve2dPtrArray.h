#pragma once
#include "host/geometry/AcArray.h"

class AcGeCurve2d;

// Owns nothing: the caller deletes the curves it put in.
typedef AcArray<AcGeCurve2d*> AcGeCurve2dPtrArray;
