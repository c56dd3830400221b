#pragma once
// The program's process-wide values that exist before any command runs.
#include <string>

#include <boost/any.hpp>

#include "host/geometry/AcGeTol.h"

extern const std::wstring g_productName;
extern const std::wstring g_productWebDomain;
extern const std::wstring g_makerName;
extern const std::wstring g_makerWebDomain;
extern const std::wstring g_rightsYear;
extern const std::wstring g_keywordSettings;
extern const std::wstring g_keywordAbout;
extern const std::wstring g_hostName;
// A copy of its own: the settings record's default custom layer.
extern const std::wstring g_defaultLayerName;

// Area and perimeter texts of the info window.
extern std::wstring g_infoAreaText;
extern std::wstring g_infoPerimeterText;

// Input tolerance of work-plane fitting and the boundary run (0.001 once an
// application object exists), and the engine's two tolerances.
extern AcGeTol g_inputTol;
extern AcGeTol g_engineTol;
extern AcGeTol g_exactTol;

// Area and perimeter for the info window, travelling with its posted
// message: the sender replaces the value before it posts.  The pick mode's
// value for the result window is typed and lives with the pick mode
// (picking/PickValue.h).
extern boost::any g_cursorValues;
