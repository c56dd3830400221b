#pragma once
#include <windows.h>

#include <memory>

namespace Gdiplus {
class Bitmap;
}

namespace tk {

// The owner of one GDI+ bitmap, loaded from an image resource (PNG and the
// other formats GDI+ decodes).  GDI+ reads such an image lazily from its
// stream, so the resource bytes are copied into movable global memory that
// lives exactly as long as the bitmap.  GDI+ must be started by the module.
class CGdiPlusBitmap
{
public:
    CGdiPlusBitmap();
    ~CGdiPlusBitmap();
    CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap(CGdiPlusBitmap&& other) noexcept;
    CGdiPlusBitmap& operator=(CGdiPlusBitmap&& other) noexcept;

    // False when any step fails; the object then holds no bitmap.
    bool LoadFromResource(HINSTANCE instance, UINT id, const wchar_t* type);
    void Reset();

    Gdiplus::Bitmap* Get() const { return m_bitmap.get(); }
    explicit operator bool() const { return m_bitmap != nullptr; }

private:
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    HGLOBAL m_memory = nullptr;
};

}
