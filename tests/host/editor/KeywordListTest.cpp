#include "host/editor/KeywordList.h"

#include <gtest/gtest.h>

namespace {

struct KeywordCase {
    const wchar_t* list;
    const wchar_t* input;
    const wchar_t* expected; // the global keyword, empty for no match
};

// The plug-in's lists: English, where local and global words agree, and
// Russian, where they do not.
const wchar_t kEnglish[] = L"SEttings ABout _ SEttings ABout";
const wchar_t kRussian[] = L"НАстройки ИНформация _ SEttings ABout";

const KeywordCase kCases[] = {
    {kEnglish, L"SEttings", L"SEttings"},
    {kEnglish, L"settings", L"SEttings"},
    {kEnglish, L"se", L"SEttings"},
    {kEnglish, L"SE", L"SEttings"},
    {kEnglish, L"sett", L"SEttings"},
    {kEnglish, L"s", L""},
    {kEnglish, L"settingsx", L""},
    {kEnglish, L"ab", L"ABout"},
    {kEnglish, L"About", L"ABout"},
    {kEnglish, L"_ab", L"ABout"},
    {kEnglish, L"", L""},
    {kRussian, L"на", L"SEttings"},
    {kRussian, L"НАСТРОЙКИ", L"SEttings"},
    {kRussian, L"ин", L"ABout"},
    {kRussian, L"Информация", L"ABout"},
    // The global words answer only with the underscore in a Russian host.
    {kRussian, L"se", L""},
    {kRussian, L"_se", L"SEttings"},
    {kRussian, L"_About", L"ABout"},
    {kRussian, L"_на", L""},
    // Capitals inside a word: only the abbreviation or the whole word.
    {L"eXit", L"x", L"eXit"},
    {L"eXit", L"exit", L"eXit"},
    {L"eXit", L"ex", L""},
    // A word without capitals must be typed whole.
    {L"none", L"no", L""},
    {L"none", L"NONE", L"none"},
};

}

TEST(KeywordList, MatchesLocalAndGlobalWordsByAbbreviationAndCase)
{
    for (const KeywordCase& c : kCases) {
        const std::wstring obtained = host::KeywordList(c.list).match(c.input);
        EXPECT_EQ(obtained, c.expected) << "list \"" << testing::PrintToString(std::wstring(c.list))
                                        << "\" input " << testing::PrintToString(std::wstring(c.input));
    }
}

TEST(KeywordList, PairsLocalWithGlobalWordsByPosition)
{
    const host::KeywordList list(kRussian);
    ASSERT_EQ(list.locals().size(), 2u);
    ASSERT_EQ(list.globals().size(), 2u);
    EXPECT_EQ(list.globals()[1], L"ABout");
    EXPECT_EQ(host::KeywordList(kEnglish).locals(), host::KeywordList(kEnglish).globals());
}
