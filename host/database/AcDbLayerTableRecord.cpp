/*
 * Starts a layer with colour index 7 and stamps out its five setters from one macro, so that they
 * share the same write check and return its status.
 */
#include "host/database/AcDbLayerTableRecord.h"

HOST_RX_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord)

AcDbLayerTableRecord::AcDbLayerTableRecord()
{
    m_color.setColorIndex(7);
}

// Expands to a whole member definition, so TYPE must match the parameter type declared in the
// header. A refused write leaves MEMBER as it was.
#define HOST_LAYER_SETTER(NAME, MEMBER, TYPE)                  \
    Acad::ErrorStatus AcDbLayerTableRecord::NAME(TYPE value)  \
    {                                                          \
        const Acad::ErrorStatus es = assertWriteEnabled();     \
        if (es == Acad::eOk)                                   \
            MEMBER = value;                                    \
        return es;                                             \
    }

HOST_LAYER_SETTER(setIsLocked, m_locked, bool)
HOST_LAYER_SETTER(setIsOff, m_off, bool)
HOST_LAYER_SETTER(setIsFrozen, m_frozen, bool)
HOST_LAYER_SETTER(setIsHidden, m_hidden, bool)
HOST_LAYER_SETTER(setColor, m_color, const AcCmColor&)
