/*
 * Checks how script text becomes ScriptLine records. Single lines are flattened to strings by
 * Describe and compared with a table, while the whole-script test reads the fields directly. A
 * line is either input, a comment or a directive that starts with a dot, and a malformed directive
 * is still returned but marked invalid.
 */
#include "host/program/ScriptLine.h"

#include <gtest/gtest.h>

namespace {

using Kind = host::ScriptLine::Kind;

// PrintToString turns the wide text into a narrow literal, which is why the expected strings carry
// the L prefix and escaped quotes.
std::string Describe(const host::ScriptLine& line)
{
    std::wstring text = line.kind == Kind::Input ? L"input" : line.kind == Kind::Comment ? L"comment" : L"." + line.name;
    for (const std::wstring& arg : line.args)
        text += L" [" + arg + L"]";
    if (!line.valid)
        text += L" invalid";
    return testing::PrintToString(text);
}

}

TEST(ScriptLine, SplitsDirectivesAndKeepsInputAsTyped)
{
    struct Case {
        const wchar_t* text;
        const char* expected;
    };
    // Directive names come back in lower case and quoted arguments lose their quotes; an
    // unterminated quote yields no arguments at all.
    const Case cases[] = {
        {L"ZONIMAX", "L\"input\""},
        {L"", "L\"input\""},
        {L"1,2", "L\"input\""},
        {L"; a comment", "L\"comment\""},
        {L".pick 1.5,2 ctrl", "L\".pick [1.5,2] [ctrl]\""},
        {L"  .Wait-Window \"Program Settings\" 5", "L\".wait-window [Program Settings] [5]\""},
        {L".press \"Zonimax\" 1", "L\".press [Zonimax] [1]\""},
        {L".screenshot Drawing out.png", "L\".screenshot [Drawing] [out.png]\""},
        {L".press \"unterminated 1", "L\".press invalid\""},
        {L".", "L\". invalid\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(host::ParseScriptLine(c.text, 1)), c.expected) << testing::PrintToString(std::wstring(c.text));
}

TEST(ScriptLine, NumbersLinesAndKeepsEmptyOnesAsEnter)
{
    const std::vector<host::ScriptLine> lines = host::ParseScript(L"ZONIMAX\r\n\r\n.escape\nlast");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].kind, Kind::Input);
    EXPECT_EQ(lines[1].text, L"");
    // Numbers start at 1 and count the empty line.
    EXPECT_EQ(lines[2].number, 3);
    EXPECT_EQ(lines[2].name, L"escape");
    EXPECT_EQ(lines[3].text, L"last");

    double point[3];
    EXPECT_TRUE(host::ParseScriptPoint(L"1,-2.5", point));
    EXPECT_EQ(point[1], -2.5);
    EXPECT_EQ(point[2], 0.0);
    EXPECT_FALSE(host::ParseScriptPoint(L"1;2", point));
    EXPECT_FALSE(host::ParseScriptPoint(L"@1,2", point));
}
