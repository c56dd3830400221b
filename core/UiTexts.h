#pragma once
// The user-interface text tables, one per language.
#include <string>
#include <vector>

#include <boost/any.hpp>

struct UiPlaceholder {
    int n;
    // An int (another text's id) or a std::wstring.
    boost::any value;
};

struct UiText {
    int id;
    std::wstring text;
    std::vector<UiPlaceholder> placeholders;
};

// In ascending id order, as the table must be filled: a placeholder can only
// name a text that is already in the table.
std::vector<UiText> EnglishUiTexts();
std::vector<UiText> RussianUiTexts();
