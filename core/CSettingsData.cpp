#include "core/CSettingsData.h"

#include <cstdlib>
#include <iterator>

#include "core/Globals.h"

#if defined(_WIN32)
#include <windows.h>

#include "core/DebugOutput.h"
#endif

std::unique_ptr<CSettingsData> g_settings;

const CSettingsData& CurrentSettings()
{
    static const CSettingsData s_defaults;
    return g_settings != nullptr ? *g_settings : s_defaults;
}

namespace {

constexpr std::int32_t kDefaultColumnWidths[] = {70, 85, 85, 70, 85, 85};
constexpr std::size_t kListColumnCount = std::size(kDefaultColumnWidths);
constexpr std::int32_t kMinColumnWidth = 10;
// A column as wide as the window is cut to 7/10 of it, so the other columns
// stay in sight.  Integer arithmetic: 250 x 0.7 in doubles is just below
// 175, and the x87 unit of the x86 build truncates it to 174.
constexpr std::int64_t kMaxColumnShareTenths = 7;

}

CSettingsData::CSettingsData()
    : m_LayerName(g_defaultLayerName),
      m_ColumnWidths(std::begin(kDefaultColumnWidths), std::end(kDefaultColumnWidths)),
      m_IndexPrefix(L"Area_")
{
}

CSettingsData::CSettingsData(const CSettingsData& other) : CSettingsData()
{
    *this = other;
    m_Version = kSettingsVersion;
}

bool CSettingsData::operator==(const CSettingsData& other) const
{
    return m_ColorMode == other.m_ColorMode && m_CustomTolerance == other.m_CustomTolerance &&
           m_LayerMode == other.m_LayerMode && m_FavoriteColor == other.m_FavoriteColor &&
           m_LayerName == other.m_LayerName && m_PolylineWidth == other.m_PolylineWidth &&
           m_ToleranceMode == other.m_ToleranceMode && m_IslandDetection == other.m_IslandDetection &&
           m_ReservedOption1 == other.m_ReservedOption1 && m_ReservedOption2 == other.m_ReservedOption2 &&
           m_ReservedOption3 == other.m_ReservedOption3 && m_SplineMode == other.m_SplineMode &&
           m_InitialIndex == other.m_InitialIndex && m_DecimalPlaces == other.m_DecimalPlaces &&
           m_ScaleFactor == other.m_ScaleFactor && m_IndexPrefix == other.m_IndexPrefix &&
           m_AreaUnit == other.m_AreaUnit && m_PerimeterUnit == other.m_PerimeterUnit &&
           m_SuppressZeros == other.m_SuppressZeros && m_TextHeightMode == other.m_TextHeightMode &&
           m_TableHeightMode == other.m_TableHeightMode && m_TextHeight == other.m_TextHeight &&
           m_TableHeight == other.m_TableHeight;
}

bool CSettingsData::IsIslandDetectionOn()
{
    return g_settings != nullptr ? g_settings->m_IslandDetection > 0 : true;
}

void CSettingsData::FitPlacementToWorkArea(std::int32_t workWidth, std::int32_t workHeight)
{
    // The edges are compared with the size of the work area, not with its
    // origin: a placement saved on a wider monitor comes back into sight.
    if (m_WindowX > workWidth)
        m_WindowX = workWidth / 2;
    if (m_WindowY > workHeight)
        m_WindowY = workHeight / 3;
    if (m_WindowWidth > workWidth || m_WindowHeight > workHeight) {
        m_WindowWidth = 0;
        m_WindowHeight = 0;
    }
}

#if defined(_WIN32)
void CSettingsData::GetWindowPlacement(std::deque<std::int32_t>& placement)
{
    POINT cursor{};
    if (!GetCursorPos(&cursor))
        WriteDebugText("\nGetWindowPlacement: GetCursorPos failed.");
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
    if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) {
        const RECT& work = info.rcWork;
        FitPlacementToWorkArea(std::abs(work.right - work.left), std::abs(work.bottom - work.top));
    } else {
        WriteDebugText("\nGetWindowPlacement: no monitor information, placement kept.");
    }
    placement.push_back(m_WindowX);
    placement.push_back(m_WindowY);
    placement.push_back(m_WindowWidth);
    placement.push_back(m_WindowHeight);
}
#endif

void CSettingsData::StoreListLayout(const std::deque<std::int32_t>& widths)
{
    m_ColumnWidths.clear();
    // Without a known window width every reported width would be cut to
    // 0.7 x 0 = 0 and the columns would vanish at the next start.
    if (widths.size() != kListColumnCount || m_WindowWidth <= 0) {
        m_ColumnWidths.assign(std::begin(kDefaultColumnWidths), std::end(kDefaultColumnWidths));
        return;
    }
    for (std::int32_t width : widths) {
        if (width < kMinColumnWidth)
            m_ColumnWidths.push_back(kMinColumnWidth);
        else if (width < m_WindowWidth)
            m_ColumnWidths.push_back(width);
        else
            m_ColumnWidths.push_back(static_cast<std::int32_t>(m_WindowWidth * kMaxColumnShareTenths / 10));
    }
}
