#pragma once
#include "host/HostApi.h"
#include "host/editor/AdsDefs.h"

// Result buffers made and released by the host, so that a list crosses
// module boundaries with one allocator.  acutRelRb releases a whole list,
// the texts of RTSTR buffers with it.
HOST_API resbuf* acutNewRb(int type);
HOST_API int acutRelRb(resbuf* list);
