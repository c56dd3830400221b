#pragma once
// The settings record keeps its modes as numeric codes (10 and 11 included);
// the settings pages show them as radio groups.  A code a group does not
// know leaves the group as it is (-1), and a group with nothing checked
// (-1) leaves the code as it is.
#include <cstdint>

// m_TextHeightMode, m_TableHeightMode: 10 index 0, 11 index 1.
int HeightModeToIndex(std::int32_t mode);
std::int32_t HeightModeFromIndex(int index, std::int32_t current);

// m_ToleranceMode: 10 (automatic) index 0, 1 (custom) index 1.
int ToleranceModeToIndex(std::int32_t mode);
std::int32_t ToleranceModeFromIndex(int index, std::int32_t current);

// m_ColorMode: 0 (current) index 0, 2 (random) index 1, 1 (favourite) index 2.
int ColorModeToIndex(std::int32_t mode);
std::int32_t ColorModeFromIndex(int index, std::int32_t current);

// m_LayerMode and m_SplineMode: the code is the index, 0 or 1.
int BinaryModeToIndex(std::int32_t mode);
std::int32_t BinaryModeFromIndex(int index, std::int32_t current);

// A check box shows 0, 1 or 2; anything else as unchecked.
int CheckStateToShow(std::int32_t value);
