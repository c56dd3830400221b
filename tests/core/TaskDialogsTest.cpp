/*
 * Checks the task-dialog helpers from the link callback up to a real About window. The fixture
 * replaces the shell opener by one that records, so a followed link ends up in m_opened and starts
 * no program. The info-dialog test also swaps the runner that would show the dialog and inspects
 * the configuration handed to it. The last test swaps neither: it opens the window on the test
 * thread while a second thread finds, captures and closes it.
 */
#include "core/TaskDialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "core/CAppState.h"
#include "core/ModuleInstance.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "tests/core/ScreenCapture.h"

namespace {

// Gives each test its own CAppState and an empty list of opened targets. The opener and g_appState
// are global, so TearDown must put both back, or the next test would inherit them.
class TaskDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_moduleInstance = GetModuleHandleW(nullptr);
        m_app = std::make_unique<CAppState>();
        // The lambda captures this, so the earlier opener has to be back before the fixture object
        // is destroyed.
        m_previousOpener = SetShellOpener([this](const std::wstring& target) { m_opened.push_back(target); });
    }
    void TearDown() override
    {
        SetShellOpener(m_previousOpener);
        m_app.reset();
        g_appState = nullptr;
    }

    std::unique_ptr<CAppState> m_app;
    ShellOpener m_previousOpener;
    std::vector<std::wstring> m_opened;
};

TEST_F(TaskDialogsTest, LinksOpenTheirTargetOnlyForAction101)
{
    struct Row {
        UINT notification;
        const wchar_t* href;
        // No value means that the opener must not be called; an empty text means that it must be
        // called with an empty target.
        std::optional<std::wstring> opened;
    };
    // The text before the first asterisk has to be exactly 101, without even a leading space, and
    // the target is what follows the last one: "101*first*last" opens "last".
    const Row rows[] = {
        {TDN_HYPERLINK_CLICKED, L"101*https://zonimax.example/en/", L"https://zonimax.example/en/"},
        {TDN_HYPERLINK_CLICKED, L"101*first*last", L"last"},
        {TDN_HYPERLINK_CLICKED, L"101**", L""},
        {TDN_HYPERLINK_CLICKED, L"102*https://zonimax.example/", std::nullopt},
        {TDN_HYPERLINK_CLICKED, L"abc*https://zonimax.example/", std::nullopt},
        {TDN_HYPERLINK_CLICKED, L" 101*https://zonimax.example/", std::nullopt},
        {TDN_HYPERLINK_CLICKED, L"https://zonimax.example/", std::nullopt},
        {TDN_HYPERLINK_CLICKED, L"", std::nullopt},
        {TDN_BUTTON_CLICKED, L"101*https://zonimax.example/", std::nullopt},
    };
    for (const Row& row : rows) {
        m_opened.clear();
        const HRESULT result = OnTaskDialogLink(nullptr, row.notification, 0, reinterpret_cast<LPARAM>(row.href), 0);
        EXPECT_EQ(result, S_OK);
        if (row.opened) {
            ASSERT_EQ(m_opened.size(), 1u) << "href " << testing::PrintToString(std::wstring(row.href));
            EXPECT_EQ(m_opened[0], *row.opened);
        } else {
            EXPECT_TRUE(m_opened.empty()) << "href " << testing::PrintToString(std::wstring(row.href));
        }
    }
    // The recording opener returns nothing, so the 100 comes from ShellOpen itself.
    EXPECT_EQ(ShellOpen(L"x"), 100);
}

TEST_F(TaskDialogsTest, InfoDialogTakesTextIdsAndTextsAndLeavesOutTheRest)
{
    // The texts are copied while the runner runs, because the pointers inside the copied config
    // may not outlive the call. Later checks use only fields of config that hold plain values.
    struct Shown {
        std::wstring title;
        std::optional<std::wstring> instruction;
        std::optional<std::wstring> content;
        const TASKDIALOGCONFIG config;
    };
    std::vector<Shown> shown;
    auto text = [](PCWSTR value) { return value != nullptr ? std::optional<std::wstring>(value) : std::nullopt; };
    TaskDialogRunner previous = SetTaskDialogRunner([&](const TASKDIALOGCONFIG& config) {
        shown.push_back({config.pszWindowTitle, text(config.pszMainInstruction), text(config.pszContent), config});
    });
    // An int is looked up as a text id and a wide string is used as it is. The two calls below
    // pass an empty boost::any, a double, an empty string and an unknown id, and each must leave a
    // null pointer.
    ShowInfoTaskDialog(20, std::wstring(L"plain text"), nullptr);
    ShowInfoTaskDialog(boost::any(), 2.5, nullptr);
    ShowInfoTaskDialog(std::wstring(), 99999, nullptr);
    // Restored before the first ASSERT, which may leave the test early; the runner refers to local
    // variables.
    SetTaskDialogRunner(previous);

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, L"Zonimax Message");
    EXPECT_EQ(shown[0].instruction, std::optional<std::wstring>(L"Status:"));
    EXPECT_EQ(shown[0].content, std::optional<std::wstring>(L"plain text"));
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_FALSE(shown[i].instruction) << "dialog " << i;
        EXPECT_FALSE(shown[i].content) << "dialog " << i;
    }
    for (const Shown& dialog : shown) {
        EXPECT_EQ(dialog.config.dwFlags, 9u);
        EXPECT_EQ(dialog.config.dwCommonButtons, 32);
        EXPECT_EQ(dialog.config.pszMainIcon, TD_INFORMATION_ICON);
        EXPECT_EQ(dialog.config.pfCallback, &OnTaskDialogLink);
        EXPECT_EQ(dialog.config.cbSize, sizeof(TASKDIALOGCONFIG));
    }
}

TEST_F(TaskDialogsTest, AboutContentHasFourLinesWithTheVersionFirst)
{
    const std::wstring content = AboutDialogContent();
    EXPECT_EQ(content, L"Version: 1.0.0.0\n" + m_app->GetText(3010) + L"\n" + m_app->GetText(3015) + L"\n"
                           + m_app->GetText(3020));
    EXPECT_NE(content.back(), L'\n');
}

TEST_F(TaskDialogsTest, TextBufferEndsWithOneZero)
{
    // Nine letters and no terminator, so that old content left behind would show. The text has 13
    // characters, hence a size of 14 afterwards.
    std::vector<wchar_t> buffer{L'x', L'y', L'z', L'w', L'v', L'u', L't', L's', L'r'};
    EXPECT_EQ(GetTextBuffer(1054, buffer), 100);
    EXPECT_EQ(std::wstring(buffer.data()), L"About Program");
    EXPECT_EQ(buffer.size(), std::wstring(L"About Program").size() + 1);
    GetTextBuffer(424242, buffer);
    EXPECT_EQ(buffer, std::vector<wchar_t>{L'\0'});
}

// The channels are promoted to int, so differences may be negative. Each must be less than 24
// away, which leaves room for scaled or blended icon pixels.
bool Near(COLORREF c, int r, int g, int b)
{
    return std::abs(GetRValue(c) - r) < 24 && std::abs(GetGValue(c) - g) < 24 && std::abs(GetBValue(c) - b) < 24;
}

// The real About dialog: it opens, shows the program icon, and closes by
// Escape.
TEST_F(TaskDialogsTest, AboutDialogShowsTheProgramIcon)
{
    // Atomic because both threads use it. The picture needs no lock: it is read only after join.
    std::atomic<bool> ended{false};
    ScreenPicture picture;
    std::thread user([&] {
        HWND hwnd = WaitForWindow(L"About Program", [&] { return ended.load(); });
        if (hwnd == nullptr)
            return;
        // Leaves the dialog time to paint before it is captured.
        Sleep(500);
        picture = CaptureWindow(hwnd);
        PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    ShowAboutDialog(nullptr);
    ended = true;
    user.join();
    ASSERT_GT(picture.width, 0) << "the About dialog did not show";
    SaveBmp(picture, "AboutDialog.bmp");
    int blue = 0;
    int green = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            blue += Near(picture.At(x, y), 0x1E, 0x6F, 0xD9) ? 1 : 0;
            green += Near(picture.At(x, y), 0x4A, 0xB4, 0x3C) ? 1 : 0;
        }
    EXPECT_GT(blue, 30) << "the icon's first region";
    EXPECT_GT(green, 30) << "the icon's second region";
}

}
