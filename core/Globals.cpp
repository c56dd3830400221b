#include "core/Globals.h"

#include <utility>

#include "host/geometry/AcGeContext.h"

namespace {
std::wstring LowerCase(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}
}

const std::wstring g_productName = L"Zonimax";
// Only fills web addresses; the top-level domain is reserved for examples so
// no address of the program can point at somebody else's site.
const std::wstring g_productWebDomain = LowerCase(L"Zonimax") + L".example";
const std::wstring g_makerName = L"Korvell Research Group";
const std::wstring g_makerWebDomain = L"korvell.example";
const std::wstring g_rightsYear = L"2026";
const std::wstring g_keywordSettings = L"SEttings";
const std::wstring g_keywordAbout = L"ABout";
const std::wstring g_hostName = L"BricsCAD";
const std::wstring g_defaultLayerName = L"Zonimax";

std::wstring g_infoAreaText = L"0";
std::wstring g_infoPerimeterText = L"0";

AcGeTol g_inputTol;
AcGeTol g_engineTol = AcGeContext::gTol;
AcGeTol g_exactTol = AcGeContext::gTol;

boost::any g_cursorValues = std::pair<double, double>(0.0, 0.0);
