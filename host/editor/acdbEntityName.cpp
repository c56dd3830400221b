/*
 * Converts between object ids and two-word entity names by carrying the id's slot pointer in the
 * first word. The 0 in the second word tells them from selection set names, which have a nonzero
 * tag there.
 */
#include "host/editor/acdbEntityName.h"

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name)
{
    if (name == nullptr || name[1] != 0) {
        id = AcDbObjectId();
        return Acad::eInvalidInput;
    }
    id = AcDbObjectId(reinterpret_cast<AcDbObjectSlot*>(name[0]));
    return id.isNull() ? Acad::eNullPtr : Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, const AcDbObjectId& id)
{
    name[0] = reinterpret_cast<std::intptr_t>(id.slot());
    name[1] = 0;
    return id.isNull() ? Acad::eNullPtr : Acad::eOk;
}
