#pragma once
// Pictures of windows under the test's X server: taken from the screen, so
// they show what a user would see, and kept as BMP files beside the test
// program for a look by eye.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct ScreenPicture {
    int width = 0;
    int height = 0;
    // Top-down rows of 0x00RRGGBB.
    std::vector<std::uint32_t> pixels;

    COLORREF At(int x, int y) const
    {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

// A picture of width by height pixels that `draw` paints into a 32-bit
// memory device context.
template <class Draw>
ScreenPicture DrawPicture(int width, int height, Draw draw)
{
    ScreenPicture picture;
    if (width <= 0 || height <= 0)
        return picture;
    picture.width = width;
    picture.height = height;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    draw(memory, screen);
    GdiFlush();
    const auto* data = static_cast<const std::uint32_t*>(bits);
    picture.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

inline ScreenPicture CaptureWindow(HWND hwnd)
{
    // Test programs share one X server and run side by side: the window is
    // brought above the others and given a moment to reach the screen.
    SetWindowPos(GetAncestor(hwnd, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Sleep(200);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return DrawPicture(rect.right - rect.left, rect.bottom - rect.top, [&](HDC memory, HDC screen) {
        BitBlt(memory, 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen, rect.left, rect.top, SRCCOPY);
    });
}

inline void SaveBmp(const ScreenPicture& picture, const std::string& path)
{
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = picture.width;
    header.biHeight = -picture.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    const DWORD bytes = static_cast<DWORD>(picture.pixels.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + bytes;
    // The screen leaves the alpha byte at zero, which viewers take for
    // transparent.
    std::vector<std::uint32_t> opaque(picture.pixels);
    for (std::uint32_t& p : opaque)
        p |= 0xFF000000u;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(opaque.data()), bytes);
}

// Waits for a top-level window of this process with the title; null when
// none comes before stop turns true.
template <typename Stop>
HWND WaitForWindow(const wchar_t* title, Stop stop)
{
    for (;;) {
        HWND hwnd = FindWindowW(nullptr, title);
        DWORD process = 0;
        if (hwnd != nullptr && GetWindowThreadProcessId(hwnd, &process) != 0 && process == GetCurrentProcessId()
            && IsWindowVisible(hwnd))
            return hwnd;
        if (stop())
            return nullptr;
        Sleep(1);
    }
}
