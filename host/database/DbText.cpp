/*
 * Converts text between UTF-8 bytes and wide strings, and compares names without regard to case.
 * wchar_t may have 16 or 32 bits, so appendCodePoint writes surrogate pairs where one unit is too
 * small, and toUtf8 joins them again. Decoding does not fail: a byte that starts no valid sequence
 * is kept as one character and reading resumes at the next byte.
 */
#include "host/database/DbText.h"

#include <cwctype>

#include "host/rx/RxNames.h"

namespace DbText
{
std::wstring upper(const std::wstring& text)
{
    std::wstring out(text);
    // One character maps to one character, so the length stays the same; the mapping follows the
    // current C locale.
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
    return out;
}

bool equalNoCase(const std::wstring& a, const std::wstring& b)
{
    return host::SameNameIgnoringCase(a, b);
}
}

namespace DbText
{
namespace
{
void appendCodePoint(std::wstring& out, unsigned long cp)
{
    if (sizeof(wchar_t) == 2 && cp > 0xFFFF) {
        // U+1F600 leaves 0xF600 here; its upper ten bits give 0xD83D and its lower ten 0xDE00.
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<wchar_t>(cp);
    }
}
}

std::wstring fromUtf8(const std::string& bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte tells how many bytes follow. Stray continuation bytes, 0xC0, 0xC1 and
        // values from 0xF5 up cannot start a sequence and give -1.
        int extra = c >= 0xF0 && c < 0xF5 ? 3 : (c >= 0xE0 ? (c < 0xF0 ? 2 : -1) : (c >= 0xC2 ? 1 : (c < 0x80 ? 0 : -1)));
        unsigned long cp = extra == 0 ? c : (extra == 1 ? c & 0x1F : (extra == 2 ? c & 0x0F : c & 0x07));
        // A sequence cut off by the end of the input is invalid, so the loop below does not read
        // past it.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < bytes.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82 and then 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Surrogates, values above U+10FFFF and encodings longer than necessary are refused too.
        if (valid && extra > 0 && ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF || (extra == 2 && cp < 0x800) ||
                                   (extra == 3 && cp < 0x10000)))
            valid = false;
        if (!valid) {
            // Only the lead byte is consumed. E9 followed by 't' becomes U+00E9, and the 't' is
            // then read by itself.
            out += static_cast<wchar_t>(c);
            ++i;
            continue;
        }
        appendCodePoint(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned long cp = static_cast<unsigned long>(text[i]);
        // A surrogate without its partner is not joined; it goes through the three-byte branch
        // below.
        if (sizeof(wchar_t) == 2 && cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
            const auto low = static_cast<unsigned long>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::wstring decodeUnicodeEscapes(const std::wstring& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 6 < text.size() && (text[i + 1] == L'U' || text[i + 1] == L'u') &&
            text[i + 2] == L'+') {
            unsigned long cp = 0;
            bool hex = true;
            for (std::size_t k = 3; k < 7; ++k) {
                const wchar_t h = text[i + k];
                const int digit = h >= L'0' && h <= L'9' ? h - L'0'
                                  : (h >= L'a' && h <= L'f' ? h - L'a' + 10 : (h >= L'A' && h <= L'F' ? h - L'A' + 10 : -1));
                hex = hex && digit >= 0;
                cp = cp * 16 + static_cast<unsigned long>(digit < 0 ? 0 : digit);
            }
            // With a non-hexadecimal digit the backslash is copied as plain text and the scan goes
            // on behind it. A good escape takes seven characters: six skipped here, one by the
            // loop.
            if (hex) {
                appendCodePoint(out, cp);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
}
