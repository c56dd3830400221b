// The painting helpers: buffered paint, GDI+ images from resources, visual
// styles.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <vsstyle.h>

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CBufferedPaint.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/CGdiPlusBitmap.h"
#include "toolkit/CVisualStyles.h"
#include "toolkit/DeviceContexts.h"

namespace {

TEST(PaintingTest, BufferedPaintReachesTheTargetOnlyAtTheEnd)
{
    HDC screen = GetDC(nullptr);
    tk::CMemoryDC target(screen);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a one-pixel
    // monochrome bitmap, and a bitmap matched to it could not store red.
    tk::CBitmap bitmap(CreateCompatibleBitmap(screen, 40, 40));
    ReleaseDC(nullptr, screen);
    tk::CSelectObject selection(target.Get(), bitmap.Get());
    tk::CBrush white(CreateSolidBrush(RGB(255, 255, 255)));
    tk::CBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    RECT all{0, 0, 40, 40};
    FillRect(target.Get(), &all, white.Get());
    {
        // A rectangle away from the origin: the painter keeps the target's
        // coordinates.
        RECT area{10, 10, 30, 30};
        // The inner block sets the buffer's lifetime: its destructor makes the copy that the
        // checks after the block look for.
        tk::CBufferedPaint buffer(target.Get(), area);
        ASSERT_TRUE(buffer.IsBuffered());
        // The square covers pixels 12 to 19, so the probe at 15,15 falls inside it, while 5,5 lies
        // outside the painted area of 10 to 29.
        RECT square{12, 12, 20, 20};
        FillRect(buffer.Get(), &square, red.Get());
        EXPECT_EQ(GetPixel(target.Get(), 15, 15), RGB(255, 255, 255)) << "nothing on the target yet";
    }
    EXPECT_EQ(GetPixel(target.Get(), 15, 15), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target.Get(), 5, 5), RGB(255, 255, 255)) << "outside the rectangle nothing changes";
}

TEST(PaintingTest, PngResourceLoadsAndAMissingOneFails)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    {
        // The block destroys both bitmaps before GdiplusShutdown, since GDI+ objects must not
        // outlive the library's session.
        tk::CGdiPlusBitmap image;
        ASSERT_TRUE(image.LoadFromResource(GetModuleHandleW(nullptr), IDC_TEST_PNG, L"PNG_DATA"));
        EXPECT_EQ(image.Get()->GetWidth(), 100u);
        EXPECT_EQ(image.Get()->GetHeight(), 50u);
        Gdiplus::Color pixel;
        image.Get()->GetPixel(0, 0, &pixel);
        EXPECT_EQ(pixel.GetA(), 0) << "the corner is transparent";

        tk::CGdiPlusBitmap moved(std::move(image));
        EXPECT_TRUE(moved);
        EXPECT_FALSE(image);
        // The object still holds the good image here, so this shows that a failed load also drops
        // the earlier content.
        EXPECT_FALSE(moved.LoadFromResource(GetModuleHandleW(nullptr), 4242, L"PNG_DATA"));
        EXPECT_FALSE(moved) << "a failed load leaves no bitmap behind";
    }
    Gdiplus::GdiplusShutdown(token);
}

TEST(PaintingTest, VisualStylesDrawAProgressBarWhenAvailable)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    // Opened before the availability check, so that both branches can test what the theme object
    // holds.
    tk::CTheme theme(window, L"PROGRESS");
    if (!tk::CVisualStyles::Instance().IsAvailable()) {
        EXPECT_FALSE(theme) << "no styles, no theme";
    } else {
        ASSERT_TRUE(theme);
        tk::CWindowDC dc(window);
        tk::CMemoryDC memory(dc.Get());
        tk::CBitmap bitmap(CreateCompatibleBitmap(dc.Get(), 100, 20));
        tk::CSelectObject selection(memory.Get(), bitmap.Get());
        // The same 100 by 20 as the window and the bitmap, so the bar fills the whole surface.
        RECT rect{0, 0, 100, 20};
        EXPECT_TRUE(tk::CVisualStyles::Instance().DrawThemeBackground(theme.Get(), memory.Get(), PP_BAR, 0, rect, nullptr));
    }
    // Closed by hand while the window still exists; the check that follows needs the object alive
    // but empty.
    theme.Close();
    EXPECT_FALSE(theme);
    DestroyWindow(window);
}

}
