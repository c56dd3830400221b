/*
 * Creates zeroed result buffers and releases whole lists; an RTSTR text must come from new[],
 * because delete[] frees it.
 */
#include "host/editor/acutResbuf.h"

resbuf* acutNewRb(int type)
{
    auto* buffer = new resbuf{};
    buffer->restype = static_cast<short>(type);
    return buffer;
}

int acutRelRb(resbuf* list)
{
    while (list != nullptr) {
        resbuf* next = list->rbnext;
        if (list->restype == RTSTR)
            delete[] list->resval.rstring;
        delete list;
        list = next;
    }
    return RTNORM;
}
