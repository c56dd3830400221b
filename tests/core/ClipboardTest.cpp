/*
 * Sends text through CopyToClipboard and reads it back with plain Windows calls, so the stored
 * format is judged by what another program would get. The tests replace the clipboard's contents
 * and do not restore them.
 */
#include "core/Clipboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

namespace {

std::wstring ClipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return L"<not opened>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST(ClipboardTest, CopiesTheWholeTextAsUnicode)
{
    for (const std::wstring& text : {std::wstring(L"1\t12.5\t14.142\r\n2\t3\t4"), std::wstring(L"Площадь"), std::wstring()}) {
        EXPECT_EQ(CopyToClipboard(text), 100);
        EXPECT_EQ(ClipboardText(), text);
    }
}

TEST(ClipboardTest, AClipboardHeldElsewhereGivesTheSystemErrorCode)
{
    std::atomic<bool> ready{false};
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // The thread that opens the clipboard must also close it, so both happen here. `held` is
        // stored before `ready`, because the main thread reads it as soon as `ready` turns true.
        held = OpenClipboard(owner) != FALSE;
        ready = true;
        while (!release)
            Sleep(1);
        CloseClipboard();
        DestroyWindow(owner);
    });
    while (!ready)
        Sleep(1);
    const int result = held ? CopyToClipboard(L"lost") : 100;
    release = true;
    // Joined before the ASSERT below, which may return early: destroying a joinable std::thread
    // would end the program.
    holder.join();
    ASSERT_TRUE(held.load()) << "the other thread could not open the clipboard";
    EXPECT_NE(result, 100);
    EXPECT_NE(result, 0);
}

}
