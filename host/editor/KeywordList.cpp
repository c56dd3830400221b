/*
 * Splits a keyword list into parallel local and global words and matches typed input against them,
 * by full word, by capitals or by a longer start. The answer is the global word whichever form was
 * typed, so a command need not know the user's language. Case is folded by fixed offsets for basic
 * Latin and Cyrillic, and by the C library for other characters outside ASCII.
 */
#include "host/editor/KeywordList.h"

#include <cwctype>
#include <sstream>

namespace host {

namespace {

wchar_t LowerChar(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return static_cast<wchar_t>(c + 0x20);
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<wchar_t>(c + 0x20);
    // This Cyrillic block lies 0x50 below its small letters, not 0x20: U+0401 becomes U+0451.
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<wchar_t>(c + 0x50);
    if (c < 0x80)
        return c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Both tests are needed: a digit equals its own upper case, but also its lower case, and so is no
// capital.
bool IsCapital(wchar_t c)
{
    return UpperChar(c) == c && LowerChar(c) != c;
}

// The abbreviation of a word and whether it is a leading run of capitals.
std::wstring Abbreviation(const std::wstring& word, bool& leading)
{
    std::wstring capitals;
    std::size_t run = 0;
    while (run < word.size() && IsCapital(word[run]))
        ++run;
    for (wchar_t c : word)
        if (IsCapital(c))
            capitals += c;
    // True only if no capital follows the first run. "SEttings" has a run of 2 and capitals "SE",
    // so it leads; "OnOff" has a run of 1 but capitals "OO", so it does not.
    leading = run > 0 && run == capitals.size();
    return capitals;
}

bool Names(const std::wstring& word, const std::wstring& input)
{
    if (input.empty())
        return false;
    if (SameTextIgnoringCase(word, input))
        return true;
    bool leading = false;
    const std::wstring capitals = Abbreviation(word, leading);
    if (capitals.empty())
        return false;
    if (SameTextIgnoringCase(capitals, input))
        return true;
    // For "SEttings" the input may have 2 to 8 characters: "set" matches, "s" is too short and
    // "sex" differs from the word's start.
    return leading && input.size() >= capitals.size() && input.size() <= word.size() &&
           SameTextIgnoringCase(word.substr(0, input.size()), input);
}

}

wchar_t UpperChar(wchar_t c)
{
    if (c >= L'a' && c <= L'z')
        return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x0430 && c <= 0x044F)
        return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x0450 && c <= 0x045F)
        return static_cast<wchar_t>(c - 0x50);
    if (c < 0x80)
        return c;
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

std::wstring UpperText(std::wstring text)
{
    for (wchar_t& c : text)
        c = UpperChar(c);
    return text;
}

bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i]))
            return false;
    return true;
}

KeywordList::KeywordList(const std::wstring& list)
{
    std::wistringstream words(list);
    std::wstring word;
    bool global = false;
    while (words >> word) {
        // Only an underscore standing alone switches halves; a word that merely begins with one is
        // stored as it is.
        if (word == L"_")
            global = true;
        else
            (global ? m_globals : m_locals).push_back(word);
    }
    if (!global)
        m_globals = m_locals;
    // A list whose two halves differ in length pairs what it can; the rest
    // of the local words name themselves.
    for (std::size_t i = m_globals.size(); i < m_locals.size(); ++i)
        m_globals.push_back(m_locals[i]);
}

std::wstring KeywordList::match(const std::wstring& input) const
{
    // A lone underscore leaves an empty name, which Names refuses, so the result is empty.
    if (!input.empty() && input[0] == L'_') {
        const std::wstring name = input.substr(1);
        for (const std::wstring& word : m_globals)
            if (Names(word, name))
                return word;
        return {};
    }
    // The first match wins, so list order decides between words that share an abbreviation. The
    // shared index is valid because the constructor makes the globals at least as many as the
    // locals.
    for (std::size_t i = 0; i < m_locals.size(); ++i)
        if (Names(m_locals[i], input))
            return m_globals[i];
    return {};
}

}
