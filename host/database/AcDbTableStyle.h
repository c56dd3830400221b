#pragma once
#include <map>
#include <string>

#include "host/HostApi.h"
#include "host/database/AcDb.h"
#include "host/database/AcDbObject.h"

// How tables of this style look: per cell style ("_TITLE", "_HEADER",
// "_DATA" and any added) a text height and an alignment, and the text style
// of the cells.
class HOST_API AcDbTableStyle : public AcDbObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbTableStyle);
    AcDbTableStyle();

    // 0 when the cell style is unknown.
    double textHeight(const wchar_t* cellStyle) const;
    Acad::ErrorStatus setTextHeight(double height, const wchar_t* cellStyle);
    AcDb::CellAlignment alignment(const wchar_t* cellStyle) const;
    Acad::ErrorStatus setAlignment(AcDb::CellAlignment alignment, const wchar_t* cellStyle);
    bool hasCellStyle(const wchar_t* cellStyle) const;
    AcDbObjectId textStyle() const { return m_textStyle; }
    Acad::ErrorStatus setTextStyle(const AcDbObjectId& style);

    AcDbObject* clone() const override { return new AcDbTableStyle(*this); }

private:
    struct CellStyle
    {
        double height;
        AcDb::CellAlignment alignment;
    };

    AcDbTableStyle(const AcDbTableStyle&) = default;

    std::map<std::wstring, CellStyle> m_cellStyles;
    AcDbObjectId m_textStyle;
};
