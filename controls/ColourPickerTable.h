#pragma once
// The forty colours of the colour button's picker, in the order of its grid
// (row by row, eight to a row), each with the name its tooltip shows.
#include <array>
#include <cstdint>

struct ColourPickerEntry {
    // A Windows colour reference: red in the low byte.
    std::uint32_t colour;
    const wchar_t* name;
};

constexpr int kColourPickerCount = 40;

extern const std::array<ColourPickerEntry, kColourPickerCount> ColourPickerTable;

// The cell of the first table entry of that colour, or -1.
int FindColourPickerCell(std::uint32_t colour);
