/*
 * Cuts a bitmap resource into images of equal width and draws them with one colour left
 * transparent. The drawing test paints a white bitmap in memory, draws both images onto it and
 * reads single pixels back, so no window is needed.
 */
#include "toolkit/CImageList.h"

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/CWindowImplRoot.h"
#include "toolkit/DeviceContexts.h"

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

TEST(ImageListTest, TheStripIsCutIntoImages)
{
    tk::CImageList list;
    ASSERT_TRUE(list.CreateFromResource(tk::ToolkitInstance(), IDB_TEST_STRIP, 4, kMagenta));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ImageSize().cx, 4);
    EXPECT_EQ(list.ImageSize().cy, 4);

    tk::CImageList moved(std::move(list));
    // A list that was moved from is empty, yet it can still be asked to load; the load below fails
    // only because no bitmap has that id.
    EXPECT_FALSE(list);
    EXPECT_EQ(moved.Count(), 2);
    EXPECT_FALSE(list.CreateFromResource(tk::ToolkitInstance(), 4711, 4, kMagenta));
}

TEST(ImageListTest, MaskedPixelsKeepTheBackground)
{
    tk::CImageList list;
    ASSERT_TRUE(list.CreateFromResource(tk::ToolkitInstance(), IDB_TEST_STRIP, 4, kMagenta));

    tk::CMemoryDC dc(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = 8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // A 32-bit bitmap is made explicitly, because a new memory context starts with a monochrome
    // one and the colours would be lost.
    tk::CBitmap target(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(target);
    // Declared after the context and the bitmap, so it is destroyed before either of them.
    tk::CSelectObject selection(dc.Get(), target.Get());
    tk::CBrush white(CreateSolidBrush(kWhite));
    const RECT all{0, 0, 8, 8};
    FillRect(dc.Get(), &all, white.Get());

    EXPECT_TRUE(list.Draw(dc.Get(), 0, 0, 0));
    EXPECT_TRUE(list.Draw(dc.Get(), 1, 4, 4));
    // Indexes start at zero, so 2 lies just past the last image.
    EXPECT_FALSE(list.Draw(dc.Get(), 2, 0, 0));

    struct Row {
        int x;
        int y;
        COLORREF colour;
    };
    // Pixel (5, 5) is (1, 1) within the second image, which was drawn at (4, 4). It is masked
    // there, as (0, 0) is in the first, so the white ground shows.
    const Row rows[] = {
        {0, 0, kWhite}, {1, 0, kRed}, {3, 3, kRed},   // first image at (0, 0)
        {5, 5, kWhite}, {4, 4, kBlue}, {7, 7, kBlue}, // second image at (4, 4)
        {6, 1, kWhite},                               // outside both
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetPixel(dc.Get(), row.x, row.y), row.colour) << "pixel " << row.x << ", " << row.y;
}

}
