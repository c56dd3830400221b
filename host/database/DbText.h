#pragma once
#include <string>

// Name comparisons of the database: symbol-table and dictionary keys match
// whatever the case of their letters, as the host's names do.
namespace DbText
{
std::wstring upper(const std::wstring& text);
bool equalNoCase(const std::wstring& a, const std::wstring& b);
}

namespace DbText
{
// UTF-8 to wide text (UTF-16 on Windows, UTF-32 elsewhere); invalid bytes
// are read as Latin-1, which is what older drawings in a Western code page
// mostly hold.
std::wstring fromUtf8(const std::string& bytes);
std::string toUtf8(const std::wstring& text);
// Replaces the \U+XXXX escapes of drawing files by their characters.
std::wstring decodeUnicodeEscapes(const std::wstring& text);
}
