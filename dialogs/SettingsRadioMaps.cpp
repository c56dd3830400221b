#include "dialogs/SettingsRadioMaps.h"

namespace {

// codes[i] is the code of radio index i.
template <int N>
int IndexOf(std::int32_t mode, const std::int32_t (&codes)[N])
{
    for (int i = 0; i < N; ++i)
        if (codes[i] == mode)
            return i;
    return -1;
}

template <int N>
std::int32_t CodeOf(int index, std::int32_t current, const std::int32_t (&codes)[N])
{
    return index >= 0 && index < N ? codes[index] : current;
}

const std::int32_t kHeightCodes[] = {10, 11};
const std::int32_t kToleranceCodes[] = {10, 1};
const std::int32_t kColorCodes[] = {0, 2, 1};
const std::int32_t kBinaryCodes[] = {0, 1};

}

int HeightModeToIndex(std::int32_t mode)
{
    return IndexOf(mode, kHeightCodes);
}

std::int32_t HeightModeFromIndex(int index, std::int32_t current)
{
    return CodeOf(index, current, kHeightCodes);
}

int ToleranceModeToIndex(std::int32_t mode)
{
    return IndexOf(mode, kToleranceCodes);
}

std::int32_t ToleranceModeFromIndex(int index, std::int32_t current)
{
    return CodeOf(index, current, kToleranceCodes);
}

int ColorModeToIndex(std::int32_t mode)
{
    return IndexOf(mode, kColorCodes);
}

std::int32_t ColorModeFromIndex(int index, std::int32_t current)
{
    return CodeOf(index, current, kColorCodes);
}

int BinaryModeToIndex(std::int32_t mode)
{
    return IndexOf(mode, kBinaryCodes);
}

std::int32_t BinaryModeFromIndex(int index, std::int32_t current)
{
    return CodeOf(index, current, kBinaryCodes);
}

int CheckStateToShow(std::int32_t value)
{
    return value >= 0 && value <= 2 ? static_cast<int>(value) : 0;
}
