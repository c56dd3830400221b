/*
 * Sets and reads system variables through the C-style calls with result buffers, and checks the
 * outcome partly through the shared table behind them. Names match in any case, and a refused
 * change must leave the table as it was and stay unheard by listeners. The table outlives each
 * test, so the fixture resets it.
 */
#include "host/editor/SystemVariables.h"

#include <gtest/gtest.h>

namespace {

class SystemVariablesTest : public testing::Test
{
protected:
    void TearDown() override { host::SystemVariables::instance().reset(); }
};

resbuf Short(short value)
{
    resbuf buffer{};
    buffer.restype = RTSHORT;
    buffer.resval.rint = value;
    return buffer;
}

resbuf Real(double value)
{
    resbuf buffer{};
    buffer.restype = RTREAL;
    buffer.resval.rreal = value;
    return buffer;
}

}

TEST_F(SystemVariablesTest, SetThenGetRoundTripsEachType)
{
    resbuf osmode = Short(7);
    EXPECT_EQ(acedSetVar(L"osmode", &osmode), RTNORM);
    resbuf read{};
    ASSERT_EQ(acedGetVar(L"OSMODE", &read), RTNORM);
    EXPECT_EQ(read.restype, RTSHORT);
    EXPECT_EQ(read.resval.rint, 7);

    resbuf size = Real(3.5);
    EXPECT_EQ(acedSetVar(L"TEXTSIZE", &size), RTNORM);
    ASSERT_EQ(acedGetVar(L"TEXTSIZE", &read), RTNORM);
    EXPECT_EQ(read.restype, RTREAL);
    EXPECT_DOUBLE_EQ(read.resval.rreal, 3.5);

    // An integer where a real is expected is taken as the command line takes it.
    resbuf whole = Short(4);
    EXPECT_EQ(acedSetVar(L"TEXTSIZE", &whole), RTNORM);
    EXPECT_DOUBLE_EQ(host::SystemVariables::instance().getReal(L"TEXTSIZE"), 4.0);

    // A string result belongs to the caller. acutDelString frees it and also nulls the pointer, so
    // the buffer is not left pointing at freed memory.
    ASSERT_EQ(acedGetVar(L"CLAYER", &read), RTNORM);
    ASSERT_EQ(read.restype, RTSTR);
    EXPECT_STREQ(read.resval.rstring, L"0");
    acutDelString(read.resval.rstring);
    EXPECT_EQ(read.resval.rstring, nullptr);
}

TEST_F(SystemVariablesTest, RefusesUnknownNamesReadOnlyVariablesAndWrongTypes)
{
    struct Case {
        const wchar_t* name;
        resbuf value;
    };
    const Case cases[] = {
        {L"NOSUCHVAR", Short(1)},
        {L"VIEWSIZE", Real(5.0)},   // the display's
        {L"CVPORT", Short(3)},      // one viewport only
        {L"SNAPMODE", Real(1.0)},   // an integer variable
    };
    for (const Case& c : cases) {
        host::SystemVariables::Value before;
        // The result of the lookup is kept because NOSUCHVAR has no value to compare; it must be
        // just as unknown after the refused set.
        const int known = host::SystemVariables::instance().get(c.name, before);
        EXPECT_EQ(acedSetVar(c.name, &c.value), RTREJ) << testing::PrintToString(std::wstring(c.name));
        host::SystemVariables::Value after;
        EXPECT_EQ(host::SystemVariables::instance().get(c.name, after), known);
        EXPECT_EQ(after.number, before.number);
    }
    resbuf read{};
    EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &read), RTREJ);
    // A failed read still writes the buffer's type, so callers find RTNONE there.
    EXPECT_EQ(read.restype, RTNONE);
}

TEST_F(SystemVariablesTest, ListenersHearEveryChange)
{
    std::wstring heard;
    // The lambda holds a reference to the local string, so it must be removed before the test
    // ends.
    const int listener = host::SystemVariables::instance().addListener(
        [&heard](const std::wstring& name) { heard += name + L";"; });
    resbuf on = Short(1);
    acedSetVar(L"snapmode", &on);
    acedSetVar(L"NOSUCHVAR", &on);
    host::SystemVariables::instance().removeListener(listener);
    acedSetVar(L"SNAPMODE", &on);
    // One entry from three sets: the unknown name is refused, and the last change comes after
    // removal. The listener gets the table's spelling, not the typed one.
    EXPECT_EQ(heard, L"SNAPMODE;");
}
