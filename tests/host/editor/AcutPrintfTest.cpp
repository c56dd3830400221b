#include "host/editor/acutPrintf.h"

#include <gtest/gtest.h>

#include "host/editor/CommandLine.h"

// The host's printf keeps the host's meaning of %s in a wide format: a wide
// string.  The plug-in's banner depends on it.
TEST(AcutPrintfTest, WideFormatsTakeWideStrings)
{
    host::CommandLine::instance().clear();
    EXPECT_EQ(acutPrintf(L"\n%s v. %s started...", L"Zonimax", L"1.0"), 26);
    acutPrintf(L"|%ls|%d|%.2f|", L"wide", 42, 2.5);
    EXPECT_EQ(host::CommandLine::instance().text(), L"\nZonimax v. 1.0 started...|wide|42|2.50|");
}

TEST(AcutPrintfTest, LongTextIsNotCut)
{
    host::CommandLine::instance().clear();
    const std::wstring line(5000, L'x');
    acutPrintf(L"%s", line.c_str());
    EXPECT_EQ(host::CommandLine::instance().text(), line);
}
