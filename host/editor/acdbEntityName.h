#pragma once
#include "host/HostApi.h"
#include "host/database/AcDbObjectId.h"
#include "host/editor/AdsDefs.h"
#include "host/rx/AcRx.h"

// An entity name (what acedSSName gives) is the object's id in the first
// word and 0 in the second.
HOST_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
HOST_API Acad::ErrorStatus acdbGetAdsName(ads_name& name, const AcDbObjectId& id);
