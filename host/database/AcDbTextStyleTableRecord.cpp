/*
 * Implements the setters of a text style; numbers are checked before write access, and a refusal
 * leaves the old value in place.
 */
#include "host/database/AcDbTextStyleTableRecord.h"

#include <cmath>

HOST_RX_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord)

Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size)
{
    // 0 passes because it stands for no fixed height; setXScale refuses it.
    if (!std::isfinite(size) || size < 0.0)
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_textSize = size;
    return es;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale)
{
    if (!std::isfinite(scale) || scale <= 0.0)
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_xScale = scale;
    return es;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const wchar_t* name)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    // A null name is stored as an empty string, not as the default txt.
    if (es == Acad::eOk)
        m_fileName = name != nullptr ? name : L"";
    return es;
}
