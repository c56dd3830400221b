/*
 * Turns an image resource into a GDI+ bitmap by copying its bytes to global memory, opening a
 * stream on that block and decoding from it. The bitmap and its memory are held, moved and
 * released together, and a load starts by dropping both, so a failure at any step leaves the
 * object empty.
 */
#include "toolkit/CGdiPlusBitmap.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstring>
#include <utility>

#include "toolkit/CWindowImplRoot.h"

namespace tk {

// Defined here, where Gdiplus::Bitmap is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CGdiPlusBitmap::CGdiPlusBitmap() = default;

CGdiPlusBitmap::~CGdiPlusBitmap()
{
    Reset();
}

CGdiPlusBitmap::CGdiPlusBitmap(CGdiPlusBitmap&& other) noexcept
    : m_bitmap(std::move(other.m_bitmap)), m_memory(std::exchange(other.m_memory, nullptr))
{
}

CGdiPlusBitmap& CGdiPlusBitmap::operator=(CGdiPlusBitmap&& other) noexcept
{
    if (this != &other) {
        // Frees the old block too, which the plain handle assignment below would leak.
        Reset();
        m_bitmap = std::move(other.m_bitmap);
        m_memory = std::exchange(other.m_memory, nullptr);
    }
    return *this;
}

void CGdiPlusBitmap::Reset()
{
    // The bitmap reads from the memory: it goes first.
    m_bitmap.reset();
    if (m_memory != nullptr)
        GlobalFree(m_memory);
    m_memory = nullptr;
}

bool CGdiPlusBitmap::LoadFromResource(HINSTANCE instance, UINT id, const wchar_t* type)
{
    Reset();
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(id), type);
    if (resource == nullptr)
        return false;
    const DWORD size = SizeofResource(instance, resource);
    if (size == 0)
        return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return false;
    m_memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (m_memory == nullptr)
        return false;
    void* target = GlobalLock(m_memory);
    if (target == nullptr) {
        Reset();
        return false;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(m_memory);
    IStream* stream = nullptr;
    // FALSE keeps the stream from freeing the memory when it is released; Reset does that.
    if (FAILED(CreateStreamOnHGlobal(m_memory, FALSE, &stream)) || stream == nullptr) {
        Reset();
        return false;
    }
    m_bitmap.reset(Gdiplus::Bitmap::FromStream(stream));
    // Drops only this function's reference; GDI+ holds its own while the bitmap needs the stream.
    stream->Release();
    // FromStream can return an object even when decoding failed, so a non-null pointer is not
    // enough.
    if (m_bitmap == nullptr || m_bitmap->GetLastStatus() != Gdiplus::Ok) {
        LogFailure("\ntk: GDI+ could not decode an image resource");
        Reset();
        return false;
    }
    return true;
}

}
