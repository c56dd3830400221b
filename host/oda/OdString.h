/*
 * Wraps a std::wstring behind the runtime's string interface, converting implicitly from and to
 * wide character pointers.
 */
#pragma once
#include <string>

// The runtime's wide string, as the plug-in receives and passes it.
class OdString
{
public:
    OdString() = default;
    // A null pointer becomes an empty string, because std::wstring cannot be built from null.
    OdString(const wchar_t* text) : m_text(text != nullptr ? text : L"") {}
    OdString(std::wstring text) : m_text(std::move(text)) {}

    // The pointer belongs to this object and must not be used after the string is assigned to or
    // destroyed.
    const wchar_t* c_str() const { return m_text.c_str(); }
    operator const wchar_t*() const { return m_text.c_str(); }
    int getLength() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.empty(); }
    const std::wstring& str() const { return m_text; }

    bool operator==(const OdString& other) const { return m_text == other.m_text; }
    bool operator!=(const OdString& other) const { return m_text != other.m_text; }

private:
    std::wstring m_text;
};
