#include "host/program/ScreenCapture.h"

#include <memory>

#include <gdiplus.h>

#include "toolkit/DeviceContexts.h"

namespace host {

namespace {

// The PNG encoder of GDI+ ({557CF406-1A04-11D3-9A73-0000F81EF32E}).
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

}

bool SaveBitmapPng(HBITMAP bitmap, const std::wstring& path)
{
    if (bitmap == nullptr)
        return false;
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr));
    return image != nullptr && image->GetLastStatus() == Gdiplus::Ok &&
           image->Save(path.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
}

HBITMAP CaptureWindow(HWND window)
{
    RECT frame{};
    if (!GetWindowRect(window, &frame))
        return nullptr;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    tk::CWindowDC source(window, tk::CWindowDC::kWholeWindow);
    tk::CMemoryDC memory(source.Get());
    HBITMAP bitmap = CreateCompatibleBitmap(source.Get(), width > 0 ? width : 1, height > 0 ? height : 1);
    if (bitmap == nullptr || memory.Get() == nullptr)
        return bitmap;
    tk::CSelectObject select(memory.Get(), bitmap);
    // PrintWindow asks the window to draw itself, so an overlapped window
    // comes out whole; where it fails, the screen's copy is taken.
    if (!PrintWindow(window, memory.Get(), 0))
        BitBlt(memory.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    return bitmap;
}

HBITMAP CaptureScreenOver(HWND window)
{
    RECT frame{};
    if (!GetWindowRect(window, &frame))
        return nullptr;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    tk::CWindowDC screen(nullptr);
    tk::CMemoryDC memory(screen.Get());
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), width > 0 ? width : 1, height > 0 ? height : 1);
    if (bitmap == nullptr || memory.Get() == nullptr)
        return bitmap;
    tk::CSelectObject select(memory.Get(), bitmap);
    BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), frame.left, frame.top, SRCCOPY);
    return bitmap;
}

}
