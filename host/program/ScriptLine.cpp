/*
 * Turns script text into typed lines and reads the points written in them. ParseScript cuts the
 * text at line ends and numbers the lines, and ParseScriptLine sorts each by its first character
 * after blanks and tabs. Errors are answered through flags and return values, so the caller must
 * look at valid before it acts on a directive.
 */
#include "host/program/ScriptLine.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace host {

namespace {

bool SplitWords(const std::wstring& text, std::vector<std::wstring>& words)
{
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::iswspace(text[at]))
            ++at;
        if (at == text.size())
            break;
        std::wstring word;
        // A quote counts only at the start of a word: a"b stays one word with its quote, while ""
        // gives an empty word.
        if (text[at] == L'"') {
            const std::size_t close = text.find(L'"', at + 1);
            if (close == std::wstring::npos)
                return false;
            word = text.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            while (at < text.size() && !std::iswspace(text[at]))
                word += text[at++];
        }
        words.push_back(word);
    }
    return true;
}

}

ScriptLine ParseScriptLine(const std::wstring& text, int number)
{
    ScriptLine line;
    line.number = number;
    line.text = text;
    std::size_t first = 0;
    while (first < text.size() && (text[first] == L' ' || text[first] == L'\t'))
        ++first;
    if (first < text.size() && text[first] == L';') {
        line.kind = ScriptLine::Kind::Comment;
        return line;
    }
    if (first >= text.size() || text[first] != L'.')
        return line;
    line.kind = ScriptLine::Kind::Directive;
    std::vector<std::wstring> words;
    // With an unterminated quote the words before it are still kept, so name and args can be
    // filled although valid is false.
    line.valid = SplitWords(text.substr(first + 1), words);
    if (words.empty()) {
        line.valid = false;
        return line;
    }
    for (wchar_t c : words.front())
        line.name += static_cast<wchar_t>(std::towlower(c));
    line.args.assign(words.begin() + 1, words.end());
    return line;
}

std::vector<ScriptLine> ParseScript(const std::wstring& text)
{
    std::vector<ScriptLine> lines;
    std::size_t start = 0;
    int number = 1;
    // A final line end adds no extra line, but blank lines in between are kept, since they stand
    // for Enter.
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        const bool last = end == std::wstring::npos;
        std::wstring line = text.substr(start, last ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(ParseScriptLine(line, number++));
        if (last)
            break;
        start = end + 1;
    }
    return lines;
}

bool ParseScriptPoint(const std::wstring& text, double point[3])
{
    double values[3] = {0.0, 0.0, 0.0};
    std::size_t start = 0;
    int count = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        const std::wstring part = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        wchar_t* end = nullptr;
        // Refuses a fourth number before it could be stored past the array, and empty parts as in
        // "1,,2" or "1,2,".
        if (count == 3 || part.empty())
            return false;
        values[count] = std::wcstod(part.c_str(), &end);
        // wcstod stops at the first character it cannot use, so "12x" is refused here.
        if (end == nullptr || *end != L'\0' || !std::isfinite(values[count]))
            return false;
        ++count;
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (count < 2)
        return false;
    // The caller's point is touched only once the whole text has proved good; "3,4" gives 3, 4, 0.
    for (int i = 0; i < 3; ++i)
        point[i] = values[i];
    return true;
}

}
