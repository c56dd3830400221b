#pragma once
// Test pictures kept as PNG files, the form the screenshots of the host
// program take too.
#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "tests/core/ScreenCapture.h"

// GDI+ for as long as the object lives.
class CGdiPlusSession
{
public:
    CGdiPlusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        m_ok = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
    }
    ~CGdiPlusSession()
    {
        if (m_ok)
            Gdiplus::GdiplusShutdown(m_token);
    }
    CGdiPlusSession(const CGdiPlusSession&) = delete;
    CGdiPlusSession& operator=(const CGdiPlusSession&) = delete;

private:
    ULONG_PTR m_token = 0;
    bool m_ok = false;
};

// False when the file could not be written.  GDI+ must be running.
inline bool SavePng(const ScreenPicture& picture, const std::wstring& path)
{
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    std::vector<std::uint32_t> opaque(picture.pixels);
    for (std::uint32_t& p : opaque)
        p |= 0xFF000000u;
    Gdiplus::Bitmap bitmap(picture.width, picture.height, picture.width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(opaque.data()));
    // The PNG encoder of GDI+.
    const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}
