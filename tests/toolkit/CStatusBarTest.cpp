/*
 * Checks the layout of a status bar's parts first as plain arithmetic in PartEdges, which turns
 * widths into right-hand edges, and then on a real bar in a frame that changes size. A part given
 * as kStretch takes what the fixed parts leave. The frame handles no message itself, so the test
 * calls OnParentSize after each resize.
 */
#include "toolkit/CStatusBar.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/CWindowImplBase.h"

namespace {

const int S = tk::CStatusBar::kStretch;

class CFrame : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

TEST(StatusBarTest, PartEdgesGiveTheStretchingPartWhatIsLeft)
{
    struct Row {
        std::vector<int> widths;
        int barWidth;
        std::vector<int> edges;
    };
    // In the first row the fixed parts need 100 + 50 of 400, so the stretching part ends at 250
    // and the others at 350 and 400. Without a stretching part the edges stop at the sum of the
    // widths, 300 of 1000.
    const Row rows[] = {
        {{S, 100, 50}, 400, {250, 350, 400}},
        {{80, S, 20}, 300, {80, 280, 300}},
        {{100, 200}, 1000, {100, 300}},
        // Narrower than the fixed parts: the stretching part shrinks to nothing.
        {{80, S}, 50, {80, 80}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(tk::CStatusBar::PartEdges(row.widths, row.barWidth), row.edges)
            << "widths " << testing::PrintToString(row.widths) << " in " << row.barWidth;
}

TEST(StatusBarTest, TheBarFollowsItsParent)
{
    CFrame frame;
    ASSERT_NE(frame.Create(nullptr, RECT{0, 0, 500, 300}, L"", WS_OVERLAPPEDWINDOW), nullptr);
    tk::CStatusBar bar;
    ASSERT_TRUE(bar.Create(frame.Hwnd(), 77));
    EXPECT_EQ(GetDlgCtrlID(bar.Hwnd()), 77);
    ASSERT_TRUE(bar.SetParts({S, 100, 50}));
    EXPECT_TRUE(bar.SetText(1, L"Ready"));
    EXPECT_EQ(bar.GetText(1), L"Ready");
    EXPECT_EQ(bar.GetText(0), L"");

    // The first width is the one the frame already has; then it grows and shrinks.
    for (int width : {500, 700, 350}) {
        SetWindowPos(frame.Hwnd(), nullptr, 0, 0, width, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        bar.OnParentSize();
        RECT client{};
        GetClientRect(frame.Hwnd(), &client);
        RECT barRect{};
        GetWindowRect(bar.Hwnd(), &barRect);
        // The bar's rectangle is in screen coordinates and has to be brought into the frame's
        // client area before the comparison; the 2 converts both corners.
        MapWindowPoints(nullptr, frame.Hwnd(), reinterpret_cast<POINT*>(&barRect), 2);
        EXPECT_EQ(barRect.bottom, client.bottom) << "frame width " << width;
        EXPECT_EQ(barRect.right - barRect.left, client.right) << "frame width " << width;
        EXPECT_GT(bar.Height(), 0);
        // The 150 is the sum of the fixed parts, 100 + 50.
        const std::vector<int> expected{client.right - 150, client.right - 50, client.right};
        EXPECT_EQ(bar.GetPartEdges(), expected) << "frame width " << width;
    }
    EXPECT_EQ(bar.GetText(1), L"Ready");

    // Saved because the handle is needed after Destroy.
    HWND hwnd = bar.Hwnd();
    bar.Destroy();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(bar.SetParts({S}));
}

}
