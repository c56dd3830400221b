#pragma once
#include <string>
#include <vector>

namespace host {

// Writes JSON text as UTF-8, indented two blanks per level.  Keys and
// values are given in order; the writer puts the commas.
class JsonWriter
{
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(const std::string& name);
    JsonWriter& value(const std::wstring& text);
    JsonWriter& value(const std::string& text);
    JsonWriter& value(double number);
    JsonWriter& value(int number);
    JsonWriter& value(bool flag);
    JsonWriter& null();

    const std::string& text() const { return m_text; }

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);

    std::string m_text;
    std::vector<bool> m_hasItems;
    bool m_afterKey = false;
};

std::string Utf8FromWide(const std::wstring& text);

}
