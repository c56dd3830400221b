/*
 * Defines the process-wide default tolerance, which starts with AcGeTol's default-constructed
 * values.
 */
#include "host/geometry/AcGeContext.h"

AcGeTol AcGeContext::gTol;
