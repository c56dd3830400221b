#include "controls/ColourPickerTable.h"

namespace {

constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red | (green << 8) | (blue << 16);
}

}

const std::array<ColourPickerEntry, kColourPickerCount> ColourPickerTable = {{
    {Rgb(0, 0, 0), L"Black"},
    {Rgb(165, 42, 0), L"Brown"},
    {Rgb(0, 64, 64), L"Dark Olive Green"},
    {Rgb(0, 85, 0), L"Dark Green"},
    {Rgb(0, 0, 94), L"Dark Teal"},
    {Rgb(0, 0, 139), L"Dark blue"},
    {Rgb(75, 0, 130), L"Indigo"},
    {Rgb(40, 40, 40), L"Dark grey"},
    {Rgb(139, 0, 0), L"Dark red"},
    {Rgb(255, 104, 32), L"Orange"},
    {Rgb(139, 139, 0), L"Dark yellow"},
    {Rgb(0, 147, 0), L"Green"},
    {Rgb(56, 142, 142), L"Teal"},
    {Rgb(0, 0, 255), L"Blue"},
    {Rgb(123, 123, 192), L"Blue-grey"},
    {Rgb(102, 102, 102), L"Grey - 40"},
    {Rgb(255, 0, 0), L"Red"},
    {Rgb(255, 173, 91), L"Light orange"},
    {Rgb(50, 205, 50), L"Lime"},
    {Rgb(60, 179, 113), L"Sea green"},
    {Rgb(127, 255, 212), L"Aqua"},
    {Rgb(125, 158, 192), L"Light blue"},
    {Rgb(128, 0, 128), L"Violet"},
    {Rgb(127, 127, 127), L"Grey - 50"},
    {Rgb(255, 192, 203), L"Pink"},
    {Rgb(255, 215, 0), L"Gold"},
    {Rgb(255, 255, 0), L"Yellow"},
    {Rgb(0, 255, 0), L"Bright green"},
    {Rgb(64, 224, 208), L"Turquoise"},
    {Rgb(192, 255, 255), L"Skyblue"},
    {Rgb(72, 0, 72), L"Plum"},
    {Rgb(192, 192, 192), L"Light grey"},
    {Rgb(255, 228, 225), L"Rose"},
    {Rgb(210, 180, 140), L"Tan"},
    {Rgb(255, 255, 224), L"Light yellow"},
    {Rgb(152, 251, 152), L"Pale green "},
    {Rgb(175, 238, 238), L"Pale turquoise"},
    {Rgb(104, 131, 139), L"Pale blue"},
    {Rgb(230, 230, 250), L"Lavender"},
    {Rgb(255, 255, 255), L"White"},
}};

int FindColourPickerCell(std::uint32_t colour)
{
    for (int cell = 0; cell < kColourPickerCount; ++cell)
        if (ColourPickerTable[static_cast<std::size_t>(cell)].colour == colour)
            return cell;
    return -1;
}
