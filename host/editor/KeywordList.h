#pragma once
#include <string>
#include <vector>

#include "host/HostApi.h"

namespace host {

// The keywords a prompt accepts, from the list a command gives:
// "local1 local2 _ global1 global2".  The words before the underscore are
// what the user of this language types, the words after it are the same
// keywords by their language-independent names, in the same order.  A list
// without an underscore uses its words for both.
//
// A word's capital letters are its abbreviation ("SEttings" answers to "se";
// "eXit" to "x").  When the capitals lead the word, every longer start of the
// word counts as well ("set", "settings").  Case never matters.  Input that
// starts with an underscore names a global keyword.
class HOST_API KeywordList
{
public:
    KeywordList() = default;
    explicit KeywordList(const std::wstring& list);

    bool empty() const { return m_globals.empty(); }
    const std::vector<std::wstring>& locals() const { return m_locals; }
    const std::vector<std::wstring>& globals() const { return m_globals; }

    // The global keyword that the input names, or an empty text.
    std::wstring match(const std::wstring& input) const;

private:
    std::vector<std::wstring> m_locals;
    std::vector<std::wstring> m_globals;
};

// Upper case as the command line compares it; covers Latin and Cyrillic
// whatever the C library's locale.
HOST_API wchar_t UpperChar(wchar_t c);
HOST_API std::wstring UpperText(std::wstring text);
HOST_API bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b);

}
