/*
 * Keeps a text height and an alignment for each named cell style in a map, plus one text style for
 * the cells; AcDbTable asks here for values its cells lack. Names pass through DbText::upper both
 * on storing and on lookup, so the keys the constructor writes directly must already have that
 * form.
 */
#include "host/database/AcDbTableStyle.h"

#include <cmath>

#include "host/database/DbText.h"

HOST_RX_DEFINE_MEMBERS(AcDbTableStyle, AcDbObject)

AcDbTableStyle::AcDbTableStyle()
{
    m_cellStyles[L"_TITLE"] = CellStyle{4.5, AcDb::kMiddleCenterCell};
    m_cellStyles[L"_HEADER"] = CellStyle{3.5, AcDb::kMiddleCenterCell};
    m_cellStyles[L"_DATA"] = CellStyle{2.5, AcDb::kTopCenterCell};
}

double AcDbTableStyle::textHeight(const wchar_t* cellStyle) const
{
    // The 0 for an unknown name makes AcDbTable::textHeight use its own fallback of 2.5.
    auto found = m_cellStyles.find(DbText::upper(cellStyle != nullptr ? cellStyle : L""));
    return found != m_cellStyles.end() ? found->second.height : 0.0;
}

Acad::ErrorStatus AcDbTableStyle::setTextHeight(double height, const wchar_t* cellStyle)
{
    if (!std::isfinite(height) || height <= 0.0 || cellStyle == nullptr || *cellStyle == L'\0')
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // emplace leaves an existing entry as it is, so the line after it sets the height in both
    // cases. A known name keeps its alignment, and a new one starts with kTopCenterCell.
    auto inserted = m_cellStyles.emplace(DbText::upper(cellStyle), CellStyle{height, AcDb::kTopCenterCell});
    inserted.first->second.height = height;
    return Acad::eOk;
}

AcDb::CellAlignment AcDbTableStyle::alignment(const wchar_t* cellStyle) const
{
    auto found = m_cellStyles.find(DbText::upper(cellStyle != nullptr ? cellStyle : L""));
    return found != m_cellStyles.end() ? found->second.alignment : AcDb::kTopLeftCell;
}

Acad::ErrorStatus AcDbTableStyle::setAlignment(AcDb::CellAlignment alignment, const wchar_t* cellStyle)
{
    if (cellStyle == nullptr || *cellStyle == L'\0')
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // The counterpart of setTextHeight: a new name starts at height 2.5, a known one keeps its
    // height.
    auto inserted = m_cellStyles.emplace(DbText::upper(cellStyle), CellStyle{2.5, alignment});
    inserted.first->second.alignment = alignment;
    return Acad::eOk;
}

bool AcDbTableStyle::hasCellStyle(const wchar_t* cellStyle) const
{
    return cellStyle != nullptr && m_cellStyles.count(DbText::upper(cellStyle)) != 0;
}

Acad::ErrorStatus AcDbTableStyle::setTextStyle(const AcDbObjectId& style)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_textStyle = style;
    return es;
}
