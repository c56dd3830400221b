/*
 * Names the array of doubles in which knot vectors keep their values.
 */
#pragma once
#include "host/geometry/AcArray.h"

typedef AcArray<double> AcGeDoubleArray;
