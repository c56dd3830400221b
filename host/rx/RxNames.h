#pragma once
#include <cwctype>
#include <string>

namespace host {

// The host's names (commands, command groups, applications, symbol-table and
// dictionary keys) match whatever the case of their letters, as users type
// them.
inline bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<std::wint_t>(a[i])) != std::towupper(static_cast<std::wint_t>(b[i])))
            return false;
    return true;
}

}
