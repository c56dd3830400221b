/*
 * Keeps a layer's colour and four switches as plain values. The getters read them without checking
 * the open state, while the setters return a status. The switches are independent: freezing a
 * layer does not also turn it off or hide it.
 */
#pragma once
#include "host/HostApi.h"
#include "host/database/AcCmColor.h"
#include "host/database/AcDbSymbolTableRecord.h"

// A layer and its switches.  Entities on a locked layer cannot be opened
// for write.
class HOST_API AcDbLayerTableRecord : public AcDbSymbolTableRecord
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbLayerTableRecord);
    AcDbLayerTableRecord();

    bool isLocked() const { return m_locked; }
    bool isOff() const { return m_off; }
    bool isFrozen() const { return m_frozen; }
    bool isHidden() const { return m_hidden; }
    AcCmColor color() const { return m_color; }

    Acad::ErrorStatus setIsLocked(bool locked);
    Acad::ErrorStatus setIsOff(bool off);
    Acad::ErrorStatus setIsFrozen(bool frozen);
    Acad::ErrorStatus setIsHidden(bool hidden);
    Acad::ErrorStatus setColor(const AcCmColor& color);

    // AcDbObject's copy constructor takes over no slot or open state, so the copy starts free.
    AcDbObject* clone() const override { return new AcDbLayerTableRecord(*this); }

private:
    AcCmColor m_color;
    bool m_locked = false;
    bool m_off = false;
    bool m_frozen = false;
    bool m_hidden = false;
};
