// The debugger output and the warnings of the portable base, linked without
// the application: the engine's traces reach a sink a test sets and, on
// the native builds, nothing else; the fixed warnings keep their English
// texts without a text table.
#include "core/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Warnings.h"

TEST(DebugOutputTest, TracesReachTheSinkAndOtherwiseNothingNatively)
{
    std::vector<std::string> seen;
    DebugSink previous = SetDebugSink([&seen](const std::string& text) { seen.push_back(text); });
    WriteDebugText("\nCriticalNode Error1!");
    WriteDebugText("\nTHROW 2\n");
    SetDebugSink(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{"\nCriticalNode Error1!", "\nTHROW 2\n"}));

#if !defined(_WIN32)
    // No debugger here: the text must not end up among a tool's results.
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    WriteDebugText("\nLength: 1.000000 StartParam: 0.000000 EndParam: 1.000000");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
#endif
}

TEST(DebugOutputTest, WarningsWithoutTheApplicationKeepTheirEnglishTexts)
{
    std::vector<std::wstring> shown;
    WarningPresenter previous = SetWarningPresenter(
        [&shown](const std::wstring& caption, const std::wstring& text) { shown.push_back(caption + L"|" + text); });
    ShowNoClosedAreaWarning();
    g_debugTrace = false;
    ShowDebugWarning(L"only while tracing");
    g_debugTrace = true;
    ShowDebugWarning(L"while tracing");
    g_debugTrace = false;
    SetWarningPresenter(previous);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Zonimax Message|Closed area was not found!",
                                                L"Zonimax Message|while tracing"}));
}
