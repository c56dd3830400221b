#pragma once
#include <string>

// Block, layer and class names match whatever the case of their letters:
// both are upper-cased with the current locale, then compared character by
// character, so a name that only begins with the other does not match.
bool NamesEqualIgnoringCase(const std::wstring& a, const std::wstring& b);
