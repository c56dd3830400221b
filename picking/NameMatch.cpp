/*
 * Decides whether two names match regardless of case; the length test comes first, so one index
 * serves both strings.
 */
#include "picking/NameMatch.h"

#include <locale>

bool NamesEqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    const std::locale locale;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(a[i], locale) != std::toupper(b[i], locale))
            return false;
    }
    return true;
}
