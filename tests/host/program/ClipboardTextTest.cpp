// The clipboard as a script reads it: the Unicode text a program put there,
// line ends and all, and a refusal when there is no text.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/program/ClipboardText.h"

namespace {

void PutOnClipboard(const std::wstring* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text != nullptr) {
        const std::size_t bytes = (text->size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        ASSERT_NE(memory, nullptr);
        std::memcpy(GlobalLock(memory), text->c_str(), bytes);
        GlobalUnlock(memory);
        ASSERT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    }
    CloseClipboard();
}

}

TEST(ClipboardText, ReadsTheTextAsItWasPut)
{
    const std::wstring put = L"Area_1\t12.5\t14.2\r\nЗона\t1234.567\t150\r\nTOTAL:\t1247.067\t164.2";
    PutOnClipboard(&put);
    std::wstring text;
    std::wstring error;
    ASSERT_TRUE(host::ReadClipboardText(text, error)) << error.c_str();
    EXPECT_EQ(text, put);
}

TEST(ClipboardText, AnEmptyClipboardHasNoText)
{
    PutOnClipboard(nullptr);
    std::wstring text = L"unchanged";
    std::wstring error;
    EXPECT_FALSE(host::ReadClipboardText(text, error));
    EXPECT_EQ(error, L"the clipboard holds no text");
    EXPECT_EQ(text, L"unchanged");
}
