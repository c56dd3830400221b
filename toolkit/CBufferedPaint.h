#pragma once
#include <windows.h>

#include "toolkit/CGdiObject.h"

namespace tk {

// Double-buffered painting of one rectangle: drawing goes into an
// off-screen bitmap with the target's coordinates, and the destructor
// copies the rectangle to the target in one BitBlt, so the screen never
// shows a half-drawn state.  When the off-screen bitmap cannot be made,
// Get() is the target itself: the painting still happens, only unbuffered.
class CBufferedPaint
{
public:
    CBufferedPaint(HDC target, const RECT& rect);
    ~CBufferedPaint();
    CBufferedPaint(const CBufferedPaint&) = delete;
    CBufferedPaint& operator=(const CBufferedPaint&) = delete;

    HDC Get() const { return m_memory != nullptr ? m_memory : m_target; }
    bool IsBuffered() const { return m_memory != nullptr; }
    const RECT& Rect() const { return m_rect; }

private:
    HDC m_target;
    RECT m_rect;
    HDC m_memory = nullptr;
    CBitmap m_bitmap;
    HGDIOBJ m_previousBitmap = nullptr;
    POINT m_previousOrigin{0, 0};
};

}
