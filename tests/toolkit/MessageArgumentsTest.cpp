#include "toolkit/MessageArguments.h"

#include <gtest/gtest.h>
#include <commctrl.h>

namespace {

TEST(MessageArgumentsTest, MessagesAreTakenApartWithTheirSigns)
{
    struct Row {
        LPARAM lParam;
        LONG x;
        LONG y;
    };
    const Row rows[] = {
        {MAKELPARAM(10, 20), 10, 20},
        // Left of and above a window that captured the mouse.
        {MAKELPARAM(static_cast<WORD>(-5), static_cast<WORD>(-300)), -5, -300},
        {MAKELPARAM(32767, 0), 32767, 0},
    };
    for (const Row& row : rows) {
        const POINT p = tk::PointArgument(row.lParam);
        EXPECT_EQ(p.x, row.x);
        EXPECT_EQ(p.y, row.y);
    }

    const tk::SizeArguments size(SIZE_MAXIMIZED, MAKELPARAM(640, 480));
    EXPECT_EQ(size.type, static_cast<UINT>(SIZE_MAXIMIZED));
    EXPECT_EQ(size.size.cx, 640);
    EXPECT_EQ(size.size.cy, 480);

    NMHDR header{reinterpret_cast<HWND>(0x10), 1248, static_cast<UINT>(-1501)};
    const tk::NotifyArguments notify(1248, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(notify.id, 1248);
    EXPECT_EQ(notify.code, -1501);
    EXPECT_EQ(notify.header, &header);
    EXPECT_EQ(tk::NotifyArguments(0, 0).code, 0) << "no header, no code";

    const tk::CommandArguments command(MAKEWPARAM(1001, BN_CLICKED), reinterpret_cast<LPARAM>(header.hwndFrom));
    EXPECT_EQ(command.id, 1001);
    EXPECT_EQ(command.code, static_cast<UINT>(BN_CLICKED));
    EXPECT_EQ(command.control, header.hwndFrom);
    const tk::CommandArguments accelerator(MAKEWPARAM(40001, 1), 0);
    EXPECT_EQ(accelerator.code, 1u);
    EXPECT_EQ(accelerator.control, nullptr);
}

}
