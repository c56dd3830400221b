#pragma once
#include <windows.h>

#include "toolkit/CGdiObject.h"

namespace tk {

// The off-screen bitmap of a window that repaints often (every hover, every
// step of an animation): made once at the client size and kept, rebuilt
// only when the size changes, instead of a DC and a bitmap per paint.
class CBackBuffer
{
public:
    CBackBuffer() = default;
    ~CBackBuffer() { Reset(); }
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;

    // A memory DC compatible with the target holding a bitmap of the size;
    // null when one cannot be made.  The same DC comes back while the size
    // stays.
    HDC Prepare(HDC target, SIZE size);
    void Reset();

    HDC Get() const { return m_memory; }
    SIZE Size() const { return m_size; }

private:
    HDC m_memory = nullptr;
    CBitmap m_bitmap;
    HGDIOBJ m_previousBitmap = nullptr;
    SIZE m_size{0, 0};
};

}
