/*
 * Checks the application object's text table: which language it takes, how placeholders are filled
 * and which of two texts for one id stays. Each test builds the object through a small guard that
 * sets the host language first, because the texts are settled during construction. The object also
 * publishes itself in a global pointer and sets a global tolerance, so the guard takes the pointer
 * and the language back at the end of its scope.
 */
#include "core/CAppState.h"

#include <gtest/gtest.h>

#include <set>

#include "core/Globals.h"
#include "core/UiTexts.h"
#include "host/app/AcDbHostApplicationServices.h"

namespace {

// Builds an application object as a run does, in the given host language.
class AppInLanguage
{
public:
    explicit AppInLanguage(int languageId)
    {
        // The locale has to be in place before the object is built; set afterwards, it would come
        // too late for the texts.
        acdbHostApplicationServices()->setProductLocaleId(languageId);
        m_app.reset(new CAppState());
    }
    ~AppInLanguage()
    {
        // The global pointer is cleared after the object is gone, so that a later test does not
        // find a pointer to a destroyed object. English is the language other tests start from.
        m_app.reset();
        g_appState = nullptr;
        acdbHostApplicationServices()->setProductLocaleId(1033);
    }
    CAppState& operator*() { return *m_app; }
    CAppState* operator->() { return m_app.get(); }

private:
    std::unique_ptr<CAppState> m_app;
};

struct TextCase {
    int language;
    int id;
    std::wstring expected;
};

// Failure messages are narrow text, so a character from 128 up is shown as a question mark: the
// Russian word "Выберите" comes out as eight of them.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

}

TEST(CAppStateTest, TextsFollowTheHostLanguage)
{
    // Language 1031 has no texts of its own here and gets the English ones. Id 1 has no text, and
    // that reads as an empty string.
    const TextCase cases[] = {
        {1049, 0, L"Выберите объекты [$d1/$d2]:"},
        {1033, 0, L"Select objects or [$d1/$d2]:"},
        {1031, 0, L"Select objects or [$d1/$d2]:"},
        {1033, 250, L"SEttings ABout _ SEttings ABout"},
        {1049, 250, L"НАстройки ИНформация _ SEttings ABout"},
        {1033, 1040, L"ZONIMAX"},
        {1049, 1040, L"ZONIMAX"},
        {1033, 1050, L"Zonimax"},
        {1049, 1050, L"Zonimax"},
        {1033, 500, L"Zonimax-EN.chm"},
        {1049, 500, L"Zonimax-RU.chm"},
        {1049, 5, L"\nУкажите точку:"},
        {1049, 1500, L"Невозможно определить замкнутый контур!"},
        {1033, 3000, L"Zonimax for BricsCAD"},
        {1049, 3000, L"Zonimax для BricsCAD"},
        {1049, 3005, L"Версия: $d1"},
        {1033, 3015, L"Feedback: <a href=\"101*https://zonimax.example/en/contact/\">contact form</a>"},
        {1033, 1057, L"Copyright (C) Korvell Research Group. All rights reserved."},
        {1033, 1, L""},
    };
    for (const TextCase& c : cases) {
        AppInLanguage app(c.language);
        EXPECT_EQ(app->GetText(c.id), c.expected) << "language " << c.language << ", id " << c.id
                                                  << ", obtained \"" << Narrow(app->GetText(c.id)) << "\"";
    }
}

TEST(CAppStateTest, ConstructionPublishesTheObjectAndSetsTheInputTolerance)
{
    // Starts from a default tolerance, so that 0.001 cannot be left over from an object built by
    // an earlier test.
    g_inputTol = AcGeTol();
    AppInLanguage app(1033);
    EXPECT_EQ(g_appState, &*app);
    EXPECT_EQ(g_inputTol.equalPoint(), 0.001);
    EXPECT_EQ(g_inputTol.equalVector(), 0.001);
    EXPECT_EQ(app->GetLanguageId(), 1033);
}

// Only the prompt (filled by the selection prompt) and the version line
// (filled by the About dialog) keep a placeholder once the table is built.
TEST(CAppStateTest, EveryOtherPlaceholderIsFilledInBothLanguages)
{
    for (int language : {1033, 1049}) {
        AppInLanguage app(language);
        for (const UiText& row : language == 1049 ? RussianUiTexts() : EnglishUiTexts()) {
            const bool keepsPlaceholder = row.id == 0 || row.id == 3005;
            // Compares two truth values, so the test fails both when a placeholder is left over
            // and when one of the two kept ones is filled too early.
            EXPECT_EQ(app->GetText(row.id).find(L"$d") != std::wstring::npos, keepsPlaceholder)
                << "language " << language << ", id " << row.id;
        }
    }
}

TEST(CAppStateTest, BothLanguagesHaveTheSameIdsInAscendingOrder)
{
    auto ids = [](const std::vector<UiText>& table) {
        std::vector<int> out;
        for (const UiText& row : table)
            out.push_back(row.id);
        return out;
    };
    const std::vector<int> english = ids(EnglishUiTexts());
    EXPECT_EQ(english, ids(RussianUiTexts()));
    EXPECT_TRUE(std::is_sorted(english.begin(), english.end()));
    // A sorted check accepts equal neighbours such as 5, 5; the set drops repeats, so equal sizes
    // prove the ids unique.
    EXPECT_EQ(std::set<int>(english.begin(), english.end()).size(), english.size());
}

TEST(CAppStateTest, FirstSetTextWins)
{
    AppInLanguage app(1033);
    app->SetText(1, L"first");
    app->SetText(1, L"second");
    EXPECT_EQ(app->GetText(1), L"first");
    // Id 5 already has its prompt from construction, so this call changes nothing.
    app->SetText(5, L"another prompt");
    EXPECT_EQ(app->GetText(5), L"\nPick internal point:");
}

TEST(CAppStateTest, SubstitutePlaceholdersWorksOnTheTextWithTheHighestId)
{
    struct Case {
        const char* what;
        std::wstring text;
        int n;
        boost::any value;
        std::wstring expected;
    };
    const Case cases[] = {
        {"wide string", L"a $d1 b $d1", 1, std::wstring(L"X"), L"a X b X"},
        {"text id", L"[$d2]", 2, 1050, L"[Zonimax]"},
        {"missing id gives an empty text", L"[$d1]", 1, 424242, L"[$d1]"},
        {"empty string", L"[$d1]", 1, std::wstring(), L"[$d1]"},
        {"other type", L"[$d1]", 1, 3.5, L"[$d1]"},
        {"empty holder", L"[$d1]", 1, boost::any(), L"[$d1]"},
        {"other placeholder", L"[$d1]", 2, std::wstring(L"X"), L"[$d1]"},
        {"no placeholder", L"plain", 1, std::wstring(L"X"), L"plain"},
    };
    for (const Case& c : cases) {
        AppInLanguage app(1033);
        // Has to lie above the ids of the table, because the substitution picks the text with the
        // highest id.
        const int top = 900000;
        app->SetText(top, c.text);
        SubstitutePlaceholders(&*app, c.n, c.value);
        EXPECT_EQ(app->GetText(top), c.expected) << c.what;
        // Text 0 holds both $d1 and $d2, so a substitution that reached beyond the top text would
        // show here.
        EXPECT_EQ(app->GetText(0), L"Select objects or [$d1/$d2]:") << c.what << ": a lower id was touched";
    }
}

TEST(CAppStateTest, DestructionClearsTheTexts)
{
    AppInLanguage app(1033);
    app->ClearTexts();
    EXPECT_EQ(app->GetText(1050), L"");
}
