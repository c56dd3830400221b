/*
 * Raises the warnings once per product language and checks what reaches a recording presenter in
 * place of a message box.
 */
#include "core/Warnings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CAppState.h"
#include "core/DebugOutput.h"
#include "host/app/AcDbHostApplicationServices.h"

namespace {
struct Shown {
    std::wstring caption;
    std::wstring text;
};
}

TEST(WarningsTest, CaptionAndTextComeFromTheTextTable)
{
    std::vector<Shown> shown;
    WarningPresenter previous = SetWarningPresenter(
        [&](const std::wstring& caption, const std::wstring& text) { shown.push_back({caption, text}); });
    for (int language : {1033, 1049}) {
        // The locale is set before the state object is built, so that each round starts in its own
        // language.
        acdbHostApplicationServices()->setProductLocaleId(language);
        std::unique_ptr<CAppState> app(new CAppState());
        ShowNoClosedAreaWarning();
        ShowWarning(L"Error 402-36");
        // With the trace off, the debug warning must not reach the presenter: two rounds of two
        // warnings give the 4 expected below.
        g_debugTrace = false;
        ShowDebugWarning(L"silent");
        app.reset();
        g_appState = nullptr;
    }
    acdbHostApplicationServices()->setProductLocaleId(1033);
    SetWarningPresenter(previous);

    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].caption, L"Zonimax Message");
    EXPECT_EQ(shown[0].text, L"Closed area was not found!");
    EXPECT_EQ(shown[1].text, L"Error 402-36");
    EXPECT_EQ(shown[2].caption, L"Zonimax Сообщение");
    EXPECT_EQ(shown[2].text, L"Невозможно определить замкнутый контур!");
}
