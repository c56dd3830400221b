/*
 * Sets up an off-screen DC in the constructor and copies its content to the target in the
 * destructor. An empty rectangle or a failed GDI call leaves the memory DC null, which sends the
 * drawing straight to the target and turns the destructor into a no-op. The target DC must
 * therefore outlive the object.
 */
#include "toolkit/CBufferedPaint.h"

#include "toolkit/CWindowImplRoot.h"

namespace tk {

CBufferedPaint::CBufferedPaint(HDC target, const RECT& rect) : m_target(target), m_rect(rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    m_memory = CreateCompatibleDC(target);
    if (m_memory == nullptr) {
        LogFailure("\ntk: CreateCompatibleDC failed; painting unbuffered");
        return;
    }
    m_bitmap.Reset(CreateCompatibleBitmap(target, width, height));
    if (!m_bitmap) {
        LogFailure("\ntk: CreateCompatibleBitmap failed; painting unbuffered");
        DeleteDC(m_memory);
        m_memory = nullptr;
        return;
    }
    m_previousBitmap = SelectObject(m_memory, m_bitmap.Get());
    // The painter keeps the target's coordinates.
    SetWindowOrgEx(m_memory, rect.left, rect.top, &m_previousOrigin);
    // A new memory DC starts with default font and colours, so text would look different from text
    // drawn on the target.
    SelectObject(m_memory, GetCurrentObject(target, OBJ_FONT));
    SetTextColor(m_memory, GetTextColor(target));
    SetBkColor(m_memory, GetBkColor(target));
}

CBufferedPaint::~CBufferedPaint()
{
    if (m_memory == nullptr)
        return;
    // Source and destination share coordinates because of the shifted origin: for a rectangle
    // starting at 10,10, logical 10,10 is the bitmap's pixel 0,0.
    BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_memory,
           m_rect.left, m_rect.top, SRCCOPY);
    SetWindowOrgEx(m_memory, m_previousOrigin.x, m_previousOrigin.y, nullptr);
    // The bitmap has to leave the DC before the member's destructor deletes it, which happens
    // after this body.
    SelectObject(m_memory, m_previousBitmap);
    DeleteDC(m_memory);
}

}
