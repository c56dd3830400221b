#include "dialogs/TextFileBytes.h"

#include <boost/locale/encoding_utf.hpp>

std::string TextFileBytes(const std::wstring& text)
{
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    return boost::locale::conv::utf_to_utf<char>(lines);
}
