#pragma once
// The upper result list as a window: dialog control 1248, class
// "GeometryList".
#include "controls/CListAreaDataT.h"
#include "controls/CListImpl.h"

using CListAreaData = CListAreaDataT<CListImpl>;
