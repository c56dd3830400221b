// The painting helpers: buffered paint and the kept back buffer, GDI+
// images from resources, visual styles, tooltips.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <vsstyle.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CBufferedPaint.h"
#include "toolkit/CDoubleBufferImpl.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/CGdiPlusBitmap.h"
#include "toolkit/CToolTipCtrl.h"
#include "toolkit/CVisualStyles.h"
#include "toolkit/CWindowImplBase.h"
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

namespace {

// Paints its client area in one colour through the back buffer, and counts
// the buffers it was given.
class CBufferedWindow : public tk::CWindowImplBase, public tk::CDoubleBufferImpl<CBufferedWindow>
{
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD) override
    {
        switch (message) {
        case WM_PAINT:
            result = OnBufferedPaint(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_PRINTCLIENT:
            result = OnBufferedPrintClient(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_SIZE:
            OnBufferResize();
            return false;
        default:
            return false;
        }
    }

    void DoPaint(HDC dc)
    {
        RECT clip{};
        GetClipBox(dc, &clip);
        clips.push_back(clip);
        buffers.push_back(dc);
        tk::CBrush brush(CreateSolidBrush(colour));
        RECT client{};
        GetClientRect(m_hwnd, &client);
        FillRect(dc, &client, brush.Get());
    }

    COLORREF colour = RGB(0, 128, 0);
    std::vector<HDC> buffers;
    std::vector<RECT> clips;
};

COLORREF PrintedPixel(HWND hwnd, int width, int height, int x, int y)
{
    tk::CWindowDC screen(hwnd);
    tk::CMemoryDC memory(screen.Get());
    tk::CBitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    tk::CSelectObject selection(memory.Get(), bitmap.Get());
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT);
    return GetPixel(memory.Get(), x, y);
}

TEST(PaintingTest, BackBufferIsKeptUntilTheWindowIsResized)
{
    CBufferedWindow window;
    ASSERT_NE(window.Create(nullptr, RECT{0, 0, 60, 40}, L"buffered", WS_POPUP), nullptr);
    EXPECT_EQ(PrintedPixel(window.Hwnd(), 60, 40, 30, 20), RGB(0, 128, 0));
    window.colour = RGB(200, 0, 0);
    EXPECT_EQ(PrintedPixel(window.Hwnd(), 60, 40, 59, 39), RGB(200, 0, 0));
    ASSERT_EQ(window.buffers.size(), 2u);
    EXPECT_EQ(window.buffers[0], window.buffers[1]) << "one buffer for both paints";

    // A paint of part of the window: the painter's clip box is that part.
    ShowWindow(window.Hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(window.Hwnd());
    RECT part{10, 5, 20, 15};
    InvalidateRect(window.Hwnd(), &part, FALSE);
    UpdateWindow(window.Hwnd());
    EXPECT_TRUE(EqualRect(&window.clips.back(), &part));

    SetWindowPos(window.Hwnd(), nullptr, 0, 0, 80, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.buffers.clear();
    EXPECT_EQ(PrintedPixel(window.Hwnd(), 80, 50, 79, 49), RGB(200, 0, 0)) << "the new buffer covers the new size";
    ASSERT_EQ(window.buffers.size(), 1u);
    SIZE size{0, 0};
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(window.buffers[0], OBJ_BITMAP));
    BITMAP info{};
    ASSERT_NE(GetObjectW(bitmap, sizeof(info), &info), 0);
    size = SIZE{info.bmWidth, info.bmHeight};
    EXPECT_EQ(size.cx, 80);
    EXPECT_EQ(size.cy, 50);
}

TEST(PaintingTest, ToolTipControlIsOwnedByItsWindow)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    HWND tip = nullptr;
    {
        tk::CToolTipCtrl tooltip;
        ASSERT_TRUE(tooltip.Create(owner));
        tip = tooltip.Hwnd();
        wchar_t className[64] = L"";
        GetClassNameW(tip, className, 64);
        EXPECT_STREQ(className, L"tooltips_class32");
        EXPECT_EQ(GetWindow(tip, GW_OWNER), owner);
        tooltip.SetMaxTipWidth(32767);
        EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 32767);
        EXPECT_TRUE(tooltip.AddTool(1, RECT{0, 0, 10, 10}, L"tip"));
        EXPECT_EQ(tooltip.GetToolCount(), 1);
        tooltip.DelTool(1);
        EXPECT_EQ(tooltip.GetToolCount(), 0);
    }
    EXPECT_FALSE(IsWindow(tip));
    DestroyWindow(owner);
}

TEST(PaintingTest, ThemeTextAndPartCallsFailCleanlyWithoutATheme)
{
    const tk::CVisualStyles& styles = tk::CVisualStyles::Instance();
    HDC screen = GetDC(nullptr);
    RECT rect{0, 0, 50, 20};
    SIZE size{0, 0};
    RECT content{};
    EXPECT_FALSE(styles.DrawThemeText(nullptr, screen, 1, 1, L"x", 1, DT_SINGLELINE, rect));
    EXPECT_FALSE(styles.GetThemePartSize(nullptr, screen, 1, 1, nullptr, TS_TRUE, size));
    EXPECT_FALSE(styles.GetThemeBackgroundContentRect(nullptr, screen, 1, 1, rect, content));
    EXPECT_FALSE(styles.IsThemePartDefined(nullptr, 1, 1));

    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    tk::CTheme header(window, L"HEADER");
    if (header) {
        // Where styles are on, the header item is a defined part whose
        // content lies inside it, and text can be drawn in it.
        EXPECT_TRUE(styles.IsThemePartDefined(header.Get(), HP_HEADERITEM, 0));
        ASSERT_TRUE(styles.GetThemeBackgroundContentRect(header.Get(), screen, HP_HEADERITEM, HIS_NORMAL, rect, content));
        EXPECT_GE(content.left, rect.left);
        EXPECT_LE(content.right, rect.right);
        tk::CMemoryDC memory(screen);
        tk::CBitmap bitmap(CreateCompatibleBitmap(screen, 50, 20));
        tk::CSelectObject selection(memory.Get(), bitmap.Get());
        EXPECT_TRUE(styles.DrawThemeText(header.Get(), memory.Get(), HP_HEADERITEM, HIS_NORMAL, L"Area", 4,
                                         DT_SINGLELINE | DT_VCENTER, rect));
    }
    ReleaseDC(nullptr, screen);
    DestroyWindow(window);
}

}
