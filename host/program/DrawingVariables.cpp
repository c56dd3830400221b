/*
 * Keeps five system variables and the settings of the open drawing in step, in both directions.
 * ShowDrawingVariables copies the drawing's values into the variables, and the listener registered
 * by WatchDrawingVariables carries a later change into the current document's database. Layers and
 * text styles are names on the variable side and object ids in the drawing, so both directions
 * translate between the two.
 */
#include "host/program/DrawingVariables.h"

#include <cwchar>
#include <cwctype>
#include <string>

#include "host/app/AcApDocManager.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/database/AcDbTextStyleTable.h"
#include "host/database/AcDbTextStyleTableRecord.h"
#include "host/display/DrawingView.h"
#include "host/editor/SystemVariables.h"

namespace host {

namespace {

// The type is passed in because reals and shorts share the same number field.
SystemVariables::Value Number(short type, double number)
{
    SystemVariables::Value value;
    value.type = type;
    value.number = number;
    return value;
}

SystemVariables::Value Text(const std::wstring& text)
{
    SystemVariables::Value value;
    value.type = RTSTR;
    value.text = text;
    return value;
}

// An empty result means the record could not be opened; ShowDrawingVariables then puts in a
// default name.
template <typename Record>
std::wstring RecordName(const AcDbObjectId& id)
{
    Record* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk)
        return std::wstring();
    std::wstring name = record->getName();
    record->close();
    return name;
}

// As the command line shows a colour: BYLAYER, BYBLOCK, an index, or
// RGB:r,g,b.
std::wstring ColorText(const AcCmColor& color)
{
    if (color.isByLayer())
        return L"BYLAYER";
    if (color.isByBlock())
        return L"BYBLOCK";
    if (color.isByColor())
        return L"RGB:" + std::to_wstring(color.red()) + L"," + std::to_wstring(color.green()) + L"," +
               std::to_wstring(color.blue());
    return std::to_wstring(color.colorIndex());
}

// Reads back the forms that ColorText writes, in upper or lower case. The text is taken by value
// because it is upper-cased in place.
bool ParseColor(std::wstring text, AcCmColor& color)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    if (text == L"BYLAYER") {
        color.setByLayer();
        return true;
    }
    if (text == L"BYBLOCK") {
        color.setByBlock();
        return true;
    }
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    wchar_t rest = 0;
    // The trailing %lc catches extra characters: RGB:1,2,3 converts three items, while RGB:1,2,3X
    // converts four and does not match.
    if (std::swscanf(text.c_str(), L"RGB:%u,%u,%u%lc", &red, &green, &blue, &rest) == 3) {
        if (red > 255 || green > 255 || blue > 255)
            return false;
        color.setRGB(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
        return true;
    }
    wchar_t* end = nullptr;
    const long index = std::wcstol(text.c_str(), &end, 10);
    // The whole text has to be the number: 7 passes, 7X stops at the X, and 0 and 256 are out of
    // range. An RGB text that did not match is refused here too, because wcstol cannot get past
    // its R.
    return !text.empty() && end != nullptr && *end == L'\0' && index >= 1 && index <= 255 &&
           color.setColorIndex(static_cast<int>(index));
}

void TakeLayer(AcDbDatabase& database, const std::wstring& name)
{
    AcDbLayerTable* table = nullptr;
    if (database.getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbObjectId id;
    const bool found = table->getAt(name.c_str(), id) == Acad::eOk;
    // Closed whether or not the name was found; the id does not need the table to stay open.
    table->close();
    if (found)
        database.setClayer(id);
}

void TakeTextStyle(AcDbDatabase& database, const std::wstring& name)
{
    AcDbTextStyleTable* table = nullptr;
    if (database.getTextStyleTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    AcDbObjectId id;
    const bool found = table->getAt(name.c_str(), id) == Acad::eOk;
    table->close();
    if (found)
        database.setTextstyle(id);
}

// The listener gets only the name of the changed variable, so it fetches the value itself. Names
// other than the five fall through without effect.
void TakeVariable(const std::wstring& name)
{
    AcDbDatabase* database = curDoc()->database();
    if (database == nullptr)
        return;
    SystemVariables::Value value;
    if (SystemVariables::instance().get(name, value) != RTNORM)
        return;
    if (name == L"TEXTSIZE") {
        // A zero or negative height never reaches the drawing, and an unchanged one is not written
        // again.
        if (value.number > 0.0 && database->textsize() != value.number)
            database->setTextsize(value.number);
    } else if (name == L"FILLMODE") {
        database->setFillmode(value.number != 0.0);
        DrawingView::instance().invalidate();
    } else if (name == L"CLAYER") {
        TakeLayer(*database, value.text);
    } else if (name == L"TEXTSTYLE") {
        TakeTextStyle(*database, value.text);
    } else if (name == L"CECOLOR") {
        AcCmColor color;
        if (ParseColor(value.text, color))
            database->setCecolor(color);
    }
}

}

void ShowDrawingVariables(const AcDbDatabase& database)
{
    SystemVariables& variables = SystemVariables::instance();
    variables.setInternal(L"TEXTSIZE", Number(RTREAL, database.textsize()));
    variables.setInternal(L"FILLMODE", Number(RTSHORT, database.fillmode() ? 1.0 : 0.0));
    const std::wstring layer = RecordName<AcDbLayerTableRecord>(database.clayer());
    variables.setInternal(L"CLAYER", Text(layer.empty() ? L"0" : layer));
    const std::wstring style = RecordName<AcDbTextStyleTableRecord>(database.textstyle());
    variables.setInternal(L"TEXTSTYLE", Text(style.empty() ? L"Standard" : style));
    variables.setInternal(L"CECOLOR", Text(ColorText(database.cecolor())));
}

int WatchDrawingVariables()
{
    return SystemVariables::instance().addListener(&TakeVariable);
}

}
