/*
 * Checks that a themed label shows its parent's background behind its text, by comparing pixels.
 * The parent paints a gradient whose colour depends on position, the label is printed into a
 * bitmap, and each pixel is compared with the gradient at the label's place in the parent. Zero
 * mismatches means that the background is lined up and no text is visible. A last test attaches
 * the class to an existing static control and checks its defaults and font handling.
 */
#include "controls/CThemedLabelCtrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/DeviceContexts.h"

namespace {

// Red follows x and blue follows y, so a background shifted by a few pixels shows up as
// mismatches. At (40, 10) the colour is RGB(120, 128, 50). The masks wrap larger products: x = 199
// gives 597, which becomes 85.
COLORREF Background(int x, int y)
{
    return RGB((x * 3) & 0xFF, 0x80, (y * 5) & 0xFF);
}

// A window painting a gradient, both when erased and when printed, like a
// themed dialog background.
class CGradientWindow : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD) override
    {
        // Both messages carry the device context in wParam, so one painter serves them.
        switch (message) {
        case WM_ERASEBKGND:
        case WM_PRINTCLIENT:
            result = OnPaintBackground(reinterpret_cast<HDC>(wParam));
            return IsMsgHandled();
        case WM_PAINT:
            result = OnPaint();
            return IsMsgHandled();
        default:
            return false;
        }
    }

private:
    LRESULT OnPaintBackground(HDC dc)
    {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                SetPixel(dc, x, y, Background(x, y));
        // Nonzero tells the system that the background has been erased.
        return 1;
    }
    // Draws nothing itself; the gradient comes from the erase and print messages.
    LRESULT OnPaint()
    {
        tk::CPaintDC paint(m_hwnd);
        return 0;
    }
};

// The label printed into a bitmap of its size: what its paint produces.
std::vector<COLORREF> Print(HWND label, int width, int height)
{
    tk::CWindowDC screen(label);
    tk::CMemoryDC memory(screen.Get());
    // Made compatible with the window's context, not the memory one: a new memory context holds a
    // monochrome bitmap, and a bitmap made to match it would lose the colours.
    tk::CBitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    tk::CSelectObject selection(memory.Get(), bitmap.Get());
    SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(memory.Get(), x, y));
    return pixels;
}

// The pixels lie row by row. With a width of 60, index 125 is x = 5, y = 2, and for the origin
// (40, 10) it is compared with Background(45, 12).
int Mismatches(const std::vector<COLORREF>& pixels, int width, POINT origin)
{
    int wrong = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        wrong += pixels[i] != Background(origin.x + x, origin.y + y) ? 1 : 0;
    }
    return wrong;
}

class CThemedLabelCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RECT rect{0, 0, 200, 80};
        // A popup without a border, so its client area is the full 200 by 80. If an assertion
        // fails here, the test body does not run.
        ASSERT_NE(m_parent.Create(nullptr, rect, L"gradient", WS_POPUP | WS_VISIBLE), nullptr);
        RECT labelRect{40, 10, 40 + kWidth, 10 + kHeight};
        ASSERT_NE(m_label.Create(m_parent.Hwnd(), labelRect, L"", WS_CHILD | WS_VISIBLE, 0, 5), nullptr);
    }

    static constexpr int kWidth = 60;
    static constexpr int kHeight = 20;
    CGradientWindow m_parent;
    // Declared after the parent, so the label object is destroyed first.
    CThemedLabelCtrl m_label;
};

TEST_F(CThemedLabelCtrlTest, BackgroundFollowsTheLabelToItsNewPlace)
{
    EXPECT_EQ(m_label.BackgroundWindow(), m_parent.Hwnd());
    EXPECT_EQ(Mismatches(Print(m_label.Hwnd(), kWidth, kHeight), kWidth, POINT{40, 10}), 0);
    // The size arguments are ignored because of SWP_NOSIZE. The moved label ends at (170, 65),
    // still inside the parent, so there is gradient behind all of it.
    SetWindowPos(m_label.Hwnd(), nullptr, 110, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(Mismatches(Print(m_label.Hwnd(), kWidth, kHeight), kWidth, POINT{110, 45}), 0);
}

TEST_F(CThemedLabelCtrlTest, NewTextIsDrawnAtOnceOverTheBackground)
{
    SetWindowTextW(m_label.Hwnd(), L"WWWWWW");
    // Pixels covered by glyphs no longer match the gradient, so here mismatches are the sign of
    // success.
    const int withText = Mismatches(Print(m_label.Hwnd(), kWidth, kHeight), kWidth, POINT{40, 10});
    EXPECT_GT(withText, 10) << "the text is drawn";

    // Repainted inside SetWindowText itself: nothing is left waiting for a
    // WM_PAINT, and the paint covers the old text with the background.
    SetWindowTextW(m_label.Hwnd(), L"");
    // Must be asked before the label is printed, so that it reports only what SetWindowText left
    // behind.
    EXPECT_FALSE(GetUpdateRect(m_label.Hwnd(), nullptr, FALSE));
    EXPECT_EQ(Mismatches(Print(m_label.Hwnd(), kWidth, kHeight), kWidth, POINT{40, 10}), 0) << "the old text is covered";
}

TEST_F(CThemedLabelCtrlTest, AttachedLabelTakesTheDialogFontAndTheDefaults)
{
    // Stock fonts belong to the system, so the test deletes neither of them.
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(m_parent.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HWND staticHwnd = CreateWindowExW(0, L"STATIC", L"x", WS_CHILD | WS_VISIBLE, 5, 50, 50, 16, m_parent.Hwnd(),
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    CThemedLabelCtrl attached;
    ASSERT_TRUE(attached.Attach(staticHwnd));
    EXPECT_EQ(attached.BackgroundWindow(), m_parent.Hwnd());
    EXPECT_EQ(attached.Format(), static_cast<UINT>(DT_SINGLELINE | DT_NOPREFIX));
    EXPECT_EQ(attached.TextColor(), RGB(0, 0, 0));
    HFONT other = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    SendMessageW(staticHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(other), FALSE);
    // The font is checked twice: once as the class reports it, once as the control answers
    // WM_GETFONT.
    EXPECT_EQ(attached.Font(), other);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(staticHwnd, WM_GETFONT, 0, 0)), other)
        << "the static control keeps the font too";
    // The subclass is removed while the window still exists, so the local object is detached
    // before the window is destroyed.
    attached.UnsubclassWindow();
    DestroyWindow(staticHwnd);
}

}
