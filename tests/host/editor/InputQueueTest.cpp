/*
 * Feeds typed characters to the shared input queue and reads back the events they form. Characters
 * gather until a line end or a cancel completes them, and the rest stays pending between calls.
 */
#include "host/editor/InputQueue.h"

#include <gtest/gtest.h>

namespace {

// Empties the queue. The brackets tell an empty line, "[]", from no event at all.
std::wstring Drain()
{
    std::wstring seen;
    host::InputEvent event;
    while (host::InputQueue::instance().take(event)) {
        if (event.kind == host::InputEvent::Kind::Cancel)
            seen += L"<cancel>";
        else
            seen += L"[" + event.text + L"]";
    }
    return seen;
}

}

TEST(InputQueue, TypedCharactersBecomeLinesAndCancels)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"ZONIMAX\n", L"[ZONIMAX]"},
        {L"\n", L"[]"},
        {L"\x03", L"<cancel>"},
        // The cancel drops what was typed before it on the same line.
        {L"abc\x03" L"def\r", L"<cancel>[def]"},
        {L"1,2\n3,4\n", L"[1,2][3,4]"},
    };
    for (const Case& c : cases) {
        host::InputQueue::instance().clear();
        host::InputQueue::instance().type(c.typed);
        EXPECT_EQ(Drain(), c.expected) << testing::PrintToString(std::wstring(c.typed));
    }
    // A line without its end waits for it.
    host::InputQueue::instance().type(L"par");
    EXPECT_EQ(Drain(), L"");
    host::InputQueue::instance().type(L"tial\n");
    EXPECT_EQ(Drain(), L"[partial]");
}
