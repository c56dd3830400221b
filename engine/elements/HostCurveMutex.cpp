/*
 * Defines the single process-wide lock for host curve work.
 */
#include "engine/elements/HostCurveMutex.h"

boost::mutex g_hostCurveMutex;
