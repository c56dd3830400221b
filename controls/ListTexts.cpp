#include "controls/ListTexts.h"

#include <cmath>

#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "core/NumberFormat.h"

int g_nextIndex = 1;

namespace {

const int kAreaCaptionText = 12305;
const int kPerimeterCaptionText = 12307;

}

std::wstring ListUiText(int id)
{
    return g_appState != nullptr ? g_appState->GetText(id) : std::wstring();
}

std::wstring CaptionWithUnit(const std::wstring& caption, const std::wstring& unit)
{
    return unit.empty() ? caption : caption + L" (" + unit + L")";
}

std::wstring AreaColumnCaption()
{
    return CaptionWithUnit(ListUiText(kAreaCaptionText), CurrentSettings().m_AreaUnit);
}

std::wstring PerimeterColumnCaption()
{
    return CaptionWithUnit(ListUiText(kPerimeterCaptionText), CurrentSettings().m_PerimeterUnit);
}

std::wstring ScaledAreaText(double area)
{
    return FormatNumber(area * (1.0 / std::pow(CurrentSettings().m_ScaleFactor, 2.0)));
}

std::wstring ScaledLengthText(double length)
{
    return FormatNumber(length * (1.0 / std::pow(CurrentSettings().m_ScaleFactor, 1.0)));
}

std::wstring RowIndexText(int number)
{
    return CurrentSettings().m_IndexPrefix + std::to_wstring(number);
}
