/*
 * Strips the format codes from multi-line text in one pass and estimates line widths from the
 * character count. The result has at least one line, even for empty contents.
 */
#include "host/database/DbTextMetrics.h"

namespace DbTextMetrics
{
std::vector<std::wstring> plainLines(const std::wstring& contents)
{
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const wchar_t c = contents[i];
        if (c == L'{' || c == L'}')
            continue;
        // A backslash at the very end has no code after it and stays as text.
        if (c != L'\\' || i + 1 >= contents.size()) {
            lines.back() += c;
            continue;
        }
        const wchar_t code = contents[++i];
        switch (code) {
        case L'P':
            lines.emplace_back();
            break;
        case L'\\':
        case L'{':
        case L'}':
            lines.back() += code;
            break;
        case L'L':
        case L'l':
        case L'O':
        case L'o':
        case L'K':
        case L'k':
            break;
        case L'~':
            lines.back() += L' ';
            break;
        default: {
            // Settings such as \pxqc; or \H2.5; run to their semicolon.
            const std::size_t end = contents.find(L';', i);
            // The semicolon goes with the setting: \H2.5;A leaves A. Without one, the rest of the
            // contents is taken as the setting and dropped.
            i = end == std::wstring::npos ? contents.size() : end;
            break;
        }
        }
    }
    return lines;
}

double lineWidth(const std::wstring& line, double height, double widthFactor)
{
    return static_cast<double>(line.size()) * kCharWidth * height * widthFactor;
}
}
