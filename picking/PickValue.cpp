/*
 * Holds the one shared pick value, which starts as monostate.
 */
#include "picking/PickValue.h"

PickValue g_pickValue;
