#include "toolkit/CBackBuffer.h"

#include "toolkit/CWindowImplRoot.h"

namespace tk {

HDC CBackBuffer::Prepare(HDC target, SIZE size)
{
    if (m_memory != nullptr && size.cx == m_size.cx && size.cy == m_size.cy)
        return m_memory;
    Reset();
    if (size.cx <= 0 || size.cy <= 0)
        return nullptr;
    m_memory = CreateCompatibleDC(target);
    if (m_memory == nullptr) {
        LogFailure("\ntk: CreateCompatibleDC failed for a back buffer");
        return nullptr;
    }
    m_bitmap.Reset(CreateCompatibleBitmap(target, size.cx, size.cy));
    if (!m_bitmap) {
        LogFailure("\ntk: CreateCompatibleBitmap failed for a back buffer");
        DeleteDC(m_memory);
        m_memory = nullptr;
        return nullptr;
    }
    m_previousBitmap = SelectObject(m_memory, m_bitmap.Get());
    m_size = size;
    return m_memory;
}

void CBackBuffer::Reset()
{
    if (m_memory != nullptr) {
        SelectObject(m_memory, m_previousBitmap);
        DeleteDC(m_memory);
    }
    m_memory = nullptr;
    m_previousBitmap = nullptr;
    m_bitmap.Reset();
    m_size = SIZE{0, 0};
}

}
