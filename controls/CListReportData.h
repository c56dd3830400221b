#pragma once
// The lower result list as a window: dialog control 1249, class
// "ReportList".
#include "controls/CListImpl.h"
#include "controls/CListReportDataT.h"

using CListReportData = CListReportDataT<CListImpl>;
