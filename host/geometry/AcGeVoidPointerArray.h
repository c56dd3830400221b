/*
 * Gives the host's array of untyped pointers a short name.
 */
#pragma once
#include "host/geometry/AcArray.h"

typedef AcArray<void*> AcGeVoidPointerArray;
