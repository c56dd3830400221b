/*
 * Keeps the size, x scale and font file of a text style on top of the name held by the base
 * record. The setters return an error code and change nothing when they refuse.
 */
#pragma once
#include <string>

#include "host/HostApi.h"
#include "host/database/AcDbSymbolTableRecord.h"

// A text style: its fixed height (0 lets each text choose) and font file.
class HOST_API AcDbTextStyleTableRecord : public AcDbSymbolTableRecord
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
    AcDbTextStyleTableRecord() = default;

    double textSize() const { return m_textSize; }
    Acad::ErrorStatus setTextSize(double size);
    double xScale() const { return m_xScale; }
    Acad::ErrorStatus setXScale(double scale);
    // The pointer holds until the file name is changed or the record destroyed.
    const wchar_t* fileName() const { return m_fileName.c_str(); }
    Acad::ErrorStatus setFileName(const wchar_t* name);

    AcDbObject* clone() const override { return new AcDbTextStyleTableRecord(*this); }

private:
    double m_textSize = 0.0;
    double m_xScale = 1.0;
    std::wstring m_fileName = L"txt";
};
