#pragma once
#include <windows.h>

#include "toolkit/CBackBuffer.h"
#include "toolkit/DeviceContexts.h"

namespace tk {

// Flicker-free painting for a window T that draws everything itself:
// T::DoPaint(HDC) draws in client coordinates into a back buffer of the
// client size, clipped to what needs painting, and that part reaches the
// screen in one copy.  T's map sends WM_PAINT and WM_PRINTCLIENT here,
// answers WM_ERASEBKGND with 1 and calls OnBufferResize from WM_SIZE.
template <typename T>
class CDoubleBufferImpl
{
public:
    // WM_PAINT; a DC in wParam is painted whole, as WM_PRINTCLIENT.
    LRESULT OnBufferedPaint(HDC dc)
    {
        if (dc != nullptr)
            return OnBufferedPrintClient(dc);
        T& self = static_cast<T&>(*this);
        CPaintDC paint(self.Hwnd());
        if (paint.Get() != nullptr)
            PaintThroughBuffer(paint.Get(), paint.Paint().rcPaint);
        return 0;
    }

    LRESULT OnBufferedPrintClient(HDC dc)
    {
        T& self = static_cast<T&>(*this);
        RECT client{};
        GetClientRect(self.Hwnd(), &client);
        PaintThroughBuffer(dc, client);
        return 0;
    }

    // The buffer is rebuilt at the next paint at the new size.
    void OnBufferResize() { m_backBuffer.Reset(); }

protected:
    void PaintThroughBuffer(HDC target, const RECT& rect)
    {
        T& self = static_cast<T&>(*this);
        if (IsRectEmpty(&rect))
            return;
        RECT client{};
        GetClientRect(self.Hwnd(), &client);
        HDC memory = m_backBuffer.Prepare(target, SIZE{client.right, client.bottom});
        if (memory == nullptr) {
            // No buffer: painting still happens, only unbuffered.
            self.DoPaint(target);
            return;
        }
        {
            CSaveDC state(memory);
            IntersectClipRect(memory, rect.left, rect.top, rect.right, rect.bottom);
            self.DoPaint(memory);
        }
        BitBlt(target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, rect.left, rect.top,
               SRCCOPY);
    }

    CBackBuffer m_backBuffer;
};

}
