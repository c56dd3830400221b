#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

// The one record of user settings: engine tolerance and spline processing,
// island detection, boundary colour and width, target layer, units, scale
// and number format of the results, index prefix, heights of the drawing
// marks, and the placement of the result window with its column widths.
// The mode fields keep their numeric codes (10 and 11 included); the
// settings pages translate them to radio buttons and the file stores them
// as they are.
class CSettingsData
{
public:
    static constexpr double kSettingsVersion = 1.5;
    // The smallest tolerance and scale factor a settings file holds.  A value
    // the settings sheet accepted as 0 stays 0 in the running command but
    // would stall the next one; a NaN or an infinity is no better.
    static constexpr double kMinStoredTolerance = 1e-4;
    static constexpr double kMinStoredScaleFactor = 1e-6;

    CSettingsData();
    // A copy always carries the current version marker, whatever the source
    // held: a copy is what gets saved.
    CSettingsData(const CSettingsData& other);
    // Copies every field as it is, the version marker included: the settings
    // sheet's "Defaults" assigns a whole default record, placement and
    // column widths too.
    CSettingsData& operator=(const CSettingsData& other) = default;

    // Compares the 23 fields the user edits in the settings sheet; the
    // version marker, the window placement and the column widths do not
    // count.  Doubles compare by value, so a NaN equals nothing.
    bool operator==(const CSettingsData& other) const;
    bool operator!=(const CSettingsData& other) const { return !(*this == other); }

    // Island detection of the current record (g_settings); on by default
    // while no record is installed.
    static bool IsIslandDetectionOn();

    // Corrects the stored placement of the result window for a work area of
    // the given size: a left or top edge beyond it moves into it, a window
    // wider or taller than it takes the dialog template's size (0).
    void FitPlacementToWorkArea(std::int32_t workWidth, std::int32_t workHeight);
#if defined(_WIN32)
    // Fits the stored placement to the work area of the monitor nearest to
    // the cursor and appends x, y, width and height to the list.
    void GetWindowPlacement(std::deque<std::int32_t>& placement);
#endif
    // Stores the column widths the result window reports: columns 0 to 2 of
    // the area list, then of the summary list.  Uses the window width in
    // m_WindowWidth, so the placement must be stored first.
    void StoreListLayout(const std::deque<std::int32_t>& widths);

    double m_Version = kSettingsVersion;
    double m_CustomTolerance = 0.001;
    double m_PolylineWidth = 0.1;
    // 0 current colour of the drawing, 1 favourite colour, 2 random colours.
    std::uint8_t m_ColorMode = 1;
    // 0 current layer, 1 the layer named m_LayerName.
    std::uint8_t m_LayerMode = 1;
    // A Windows colour reference: red in the low byte.
    std::int32_t m_FavoriteColor = 255;
    // 10 automatic tolerance, 1 m_CustomTolerance.
    std::int32_t m_ToleranceMode = 10;
    std::int32_t m_IslandDetection = 1;
    // Stored, copied and compared; nothing edits or reads them.
    std::int32_t m_ReservedOption1 = 1;
    std::int32_t m_ReservedOption2 = 1;
    std::int32_t m_ReservedOption3 = 2;
    std::wstring m_LayerName;
    // 0 splines approximated by pieces, 1 splines kept whole.
    std::int32_t m_SplineMode = 0;
    std::int32_t m_WindowX = 0;
    std::int32_t m_WindowY = 0;
    // 0: the dialog template's size.
    std::int32_t m_WindowWidth = 0;
    std::int32_t m_WindowHeight = 0;
    std::deque<std::int32_t> m_ColumnWidths;
    // Drawing units per result unit: areas are divided by its square.
    double m_ScaleFactor = 1.0;
    std::wstring m_AreaUnit;
    std::wstring m_PerimeterUnit;
    std::int32_t m_DecimalPlaces = 3;
    std::int32_t m_SuppressZeros = 1;
    std::wstring m_IndexPrefix;
    std::int32_t m_InitialIndex = 1;
    // 10 the current text style's height, 11 m_TextHeight.
    std::int32_t m_TextHeightMode = 10;
    // 10 the current table style unchanged, 11 m_TableHeight.
    std::int32_t m_TableHeightMode = 10;
    double m_TextHeight = 1.0;
    double m_TableHeight = 1.0;
};

// The current record.  The application object installs a fresh default
// record at the start of every command, which releases the previous one;
// the record stays installed after the command.
extern std::unique_ptr<CSettingsData> g_settings;

// The installed record, or the defaults before the first command installs
// one.
const CSettingsData& CurrentSettings();
