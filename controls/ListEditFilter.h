#pragma once
// The character rules of the list's in-place edit fields (the edit field
// and the edit field of an editable combo box), apart from the windows so
// that they build and are tested anywhere.
#include <cstdint>
#include <string>

// Column flag bits the edit fields read.
enum ListEditFlags : std::uint32_t {
    kEditUpperCase = 0x10,
    kEditInteger = 0x20,
    kEditDecimal = 0x40,
    kEditSignToggle = 0x80,
    kEditComparison = 0x100,
    kEditComboEditable = 0x200,
    kEditDateOnly = 0x400,
    kEditTimeOnly = 0x800,
    kEditNoDate = 0x1000,
};

struct EditCharResult {
    enum Action {
        kType,     // the character goes in as typed
        kRefuse,   // swallowed
        kReplace,  // swallowed; the field takes text and the shifted selection
    };
    Action action = kType;
    std::wstring text;
    // How far the selection moves with the new text (+1 when a sign was
    // added, -1 when one was removed).
    int selectionShift = 0;
};

// What typing ch does in a field of the column's flags holding text with
// the selection [selectionStart, selectionEnd).  Only numeric columns
// (integer or decimal) filter; backspace always passes.
EditCharResult FilterEditChar(const std::wstring& text, int selectionStart, int selectionEnd, wchar_t ch,
                              std::uint32_t flags);

// Whether text is acceptable in a numeric field of the flags: digits and
// "-", "." only in a decimal field, "<", "=", ">" only with comparison
// signs; at most one of each of ".", "<", "=", ">"; "=" after "<" and ">";
// no sign after the first digit.
bool IsAcceptableNumericText(const std::wstring& text, std::uint32_t flags);
