/*
 * Defines the shared tolerances, all zero until a run sets them.
 */
#include "engine/elements/FuzzValues.h"

CFuzzValues g_fuzz;
double g_gridMargin = 0.0;
