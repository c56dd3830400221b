// The drawing's own settings as system variables: opening a drawing shows
// its text height, fill mode, current layer, text style and colour in the
// variables, and setting a variable changes the drawing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/app/AcApDocManager.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/database/AcDbTextStyleTable.h"
#include "host/database/AcDbTextStyleTableRecord.h"
#include "host/database/DxfWriter.h"
#include "host/editor/SystemVariables.h"
#include "host/program/DrawingDocument.h"
#include "host/program/DrawingVariables.h"

namespace {

// Adds a named record to an open symbol table and returns its id. The table must already be open
// for write. The record is closed rather than deleted, because the table holds it once it is
// added.
template <typename Table, typename Record>
AcDbObjectId AddRecord(Table* table, const wchar_t* name)
{
    auto* record = new Record;
    record->setName(name);
    AcDbObjectId id;
    table->add(id, record);
    record->close();
    return id;
}

// A drawing saved with settings other than the host's start values.
std::wstring WriteDrawing()
{
    AcDbDatabase db;
    AcDbLayerTable* layers = nullptr;
    db.getLayerTable(layers, AcDb::kForWrite);
    // The current layer is set by id, so the record has to be in the table first; the text style
    // below follows the same order.
    db.setClayer(AddRecord<AcDbLayerTable, AcDbLayerTableRecord>(layers, L"Walls"));
    layers->close();
    AcDbTextStyleTable* styles = nullptr;
    db.getTextStyleTable(styles, AcDb::kForWrite);
    db.setTextstyle(AddRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(styles, L"Notes"));
    styles->close();
    db.setTextsize(7.5);
    db.setFillmode(false);
    AcCmColor green;
    green.setColorIndex(3);
    db.setCecolor(green);
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends its path with a backslash, so the name is appended directly. Each call
    // writes to the same file.
    const std::wstring path = std::wstring(folder) + L"drawing-variables.dxf";
    DxfWriter writer;
    EXPECT_EQ(writer.writeFile(path, db), Acad::eOk);
    return path;
}

std::wstring TextOf(const wchar_t* name)
{
    host::SystemVariables::Value value;
    host::SystemVariables::instance().get(name, value);
    return value.text;
}

// Passes a string through acedSetVar and returns its status. The cast is there only because
// rstring is not a pointer to const.
int SetText(const wchar_t* name, const wchar_t* text)
{
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t*>(text);
    return acedSetVar(name, &value);
}

// Opens the record through the symbol table base class, so one helper serves layers and text
// styles. An id that cannot be opened gives "?", which fails the comparison instead of
// dereferencing a null record.
std::wstring NameOf(const AcDbObjectId& id)
{
    AcDbSymbolTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk)
        return L"?";
    std::wstring name = record->getName();
    record->close();
    return name;
}

}

TEST(DrawingVariables, AnOpenedDrawingShowsItsSettings)
{
    // Clears values left by earlier tests, so that what is read below comes from the opened
    // drawing.
    host::SystemVariables::instance().reset();
    std::wstring error;
    ASSERT_TRUE(host::OpenDrawing(WriteDrawing(), error)) << error.c_str();
    EXPECT_EQ(host::SystemVariables::instance().getReal(L"TEXTSIZE"), 7.5);
    EXPECT_EQ(host::SystemVariables::instance().getInt(L"FILLMODE", -1), 0);
    EXPECT_EQ(TextOf(L"CLAYER"), L"Walls");
    EXPECT_EQ(TextOf(L"TEXTSTYLE"), L"Notes");
    EXPECT_EQ(TextOf(L"CECOLOR"), L"3");
}

TEST(DrawingVariables, SettingAVariableChangesTheDrawing)
{
    std::wstring error;
    ASSERT_TRUE(host::OpenDrawing(WriteDrawing(), error)) << error.c_str();
    // The number returned is handed to removeListener at the end. The checks in between are all
    // EXPECT, so a failing one still reaches the removal.
    const int watch = host::WatchDrawingVariables();
    AcDbDatabase* db = curDoc()->database();
    resbuf height{};
    height.restype = RTREAL;
    height.resval.rreal = 4.0;
    EXPECT_EQ(acedSetVar(L"TEXTSIZE", &height), RTNORM);
    EXPECT_EQ(db->textsize(), 4.0);
    EXPECT_EQ(SetText(L"CLAYER", L"0"), RTNORM);
    EXPECT_EQ(NameOf(db->clayer()), L"0");
    // A name the drawing lacks leaves its current layer.
    SetText(L"CLAYER", L"No such layer");
    EXPECT_EQ(NameOf(db->clayer()), L"0");
    // The lower-case name finds the record, and the drawing reports the record's own spelling.
    EXPECT_EQ(SetText(L"TEXTSTYLE", L"standard"), RTNORM);
    EXPECT_EQ(NameOf(db->textstyle()), L"Standard");
    const struct {
        const wchar_t* text;
        bool byLayer;
        bool byColor;
        int index;
    } colors[] = {{L"RGB:10,20,30", false, true, -1}, {L"bylayer", true, false, -1}, {L"5", false, false, 5}};
    for (const auto& color : colors) {
        SetText(L"CECOLOR", color.text);
        EXPECT_EQ(db->cecolor().isByLayer(), color.byLayer) << color.text;
        EXPECT_EQ(db->cecolor().isByColor(), color.byColor) << color.text;
        if (color.index > 0) {
            EXPECT_EQ(db->cecolor().colorIndex(), color.index) << color.text;
        }
    }
    EXPECT_EQ(db->cecolor().colorIndex(), 5);
    // 300 is beyond the 255 a colour component can hold, so the drawing keeps index 5.
    SetText(L"CECOLOR", L"RGB:300,0,0");
    EXPECT_EQ(db->cecolor().colorIndex(), 5);
    host::SystemVariables::instance().removeListener(watch);
}
