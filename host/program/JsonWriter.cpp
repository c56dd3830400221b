/*
 * Builds JSON text in one growing string, guided by a stack of flags, one for each open object or
 * array, that tells whether the container already holds an item. Values and opening brackets pass
 * through beforeValue, which puts the comma, line break and indent, so the order of calls alone
 * shapes the text. The caller must pair the brackets and give a value after each key.
 */
#include "host/program/JsonWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace host {

std::string Utf8FromWide(const std::wstring& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(text[i]);
        // A UTF-16 pair (where wchar_t is 16 bits) makes one code point.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const std::uint32_t low = static_cast<std::uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 comes out as the two bytes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void JsonWriter::beforeValue()
{
    // The comma and indent were already put before the key, so its value follows on the same line.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasItems.empty()) {
        if (m_hasItems.back())
            m_text += ',';
        m_hasItems.back() = true;
        m_text += '\n';
        // One level is two blanks: directly inside two open containers an item is indented by
        // four.
        m_text.append(m_hasItems.size() * 2, ' ');
    }
}

void JsonWriter::open(char bracket)
{
    beforeValue();
    m_text += bracket;
    m_hasItems.push_back(false);
}

void JsonWriter::close(char bracket)
{
    // Must be read before the pop, which uncovers the parent's flag. A container without items
    // closes on its own line, as {} or [].
    const bool hadItems = !m_hasItems.empty() && m_hasItems.back();
    if (!m_hasItems.empty())
        m_hasItems.pop_back();
    if (hadItems) {
        m_text += '\n';
        m_text.append(m_hasItems.size() * 2, ' ');
    }
    m_text += bracket;
}

JsonWriter& JsonWriter::beginObject()
{
    open('{');
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    close('}');
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    open('[');
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    close(']');
    return *this;
}

JsonWriter& JsonWriter::key(const std::string& name)
{
    // The name is escaped and separated like any string. m_afterKey may be set only afterwards, or
    // beforeValue would take the name for the awaited value.
    value(name);
    m_text += ": ";
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value(const std::wstring& text)
{
    return value(Utf8FromWide(text));
}

JsonWriter& JsonWriter::value(const std::string& text)
{
    beforeValue();
    m_text += '"';
    // Unsigned, because UTF-8 bytes from 0x80 up could otherwise be negative and fall into the
    // control character branch.
    for (unsigned char c : text) {
        switch (c) {
        case '"': m_text += "\\\""; break;
        case '\\': m_text += "\\\\"; break;
        case '\n': m_text += "\\n"; break;
        case '\r': m_text += "\\r"; break;
        case '\t': m_text += "\\t"; break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                m_text += escape;
            } else {
                m_text += static_cast<char>(c);
            }
        }
    }
    m_text += '"';
    return *this;
}

JsonWriter& JsonWriter::value(double number)
{
    // JSON has no infinity or NaN. null() calls beforeValue itself, so this must come first.
    if (!std::isfinite(number))
        return null();
    beforeValue();
    char buffer[32];
    // Seventeen digits let a double be read back exactly; 0.1 appears as 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", number);
    m_text += buffer;
    return *this;
}

JsonWriter& JsonWriter::value(int number)
{
    beforeValue();
    m_text += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    beforeValue();
    m_text += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeValue();
    m_text += "null";
    return *this;
}

}
