// What the plug-in writes into a drawing comes back from the file as it was
// written: a table with its style, merged title row, sizes and cell
// formats; multi-line texts with their format codes; text styles with
// their height, and the drawing's text height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbObjectSlot.h"
#include "host/database/AcDbTable.h"
#include "host/database/AcDbTableStyle.h"
#include "host/database/AcDbTextStyleTable.h"
#include "host/database/AcDbTextStyleTableRecord.h"
#include "host/database/DxfReader.h"
#include "host/database/DxfWriter.h"

namespace
{
void Append(AcDbDatabase& db, AcDbEntity* entity)
{
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    space->appendAcDbEntity(id, entity);
    entity->close();
    space->close();
}

std::vector<const AcDbEntity*> ModelSpace(const AcDbDatabase& db)
{
    std::vector<const AcDbEntity*> out;
    const auto* record = AcDbBlockTableRecord::cast(db.modelSpaceId().slot()->object);
    for (const AcDbObjectId& id : record->entityIds())
        if (!id.isErased())
            out.push_back(AcDbEntity::cast(id.slot()->object));
    return out;
}

// Fills copy from the written bytes of source and expects neither warnings nor skipped entities.
// ASSERT_EQ works only in a function without a result, hence the copy as a parameter. When it
// fails it leaves this function alone, and the calling test still goes on.
void ReadBack(const AcDbDatabase& source, AcDbDatabase& copy)
{
    DxfWriter writer;
    DxfReader reader;
    ASSERT_EQ(reader.readBytes(writer.writeBytes(source), copy), Acad::eOk);
    EXPECT_TRUE(reader.warnings().empty());
    EXPECT_EQ(reader.skippedCount(), 0);
}

// The data and title heights and the data alignment are set to values of their own. The header is
// left alone, so the test can also see that a value nobody set comes back unchanged.
AcDbObjectId AddTableStyle(AcDbDatabase& db, const wchar_t* name)
{
    AcDbDictionary* styles = nullptr;
    db.getTableStyleDictionary(styles, AcDb::kForWrite);
    auto* style = new AcDbTableStyle;
    AcDbObjectId id;
    styles->setAt(name, style, id);
    styles->close();
    style->setTextHeight(3.25, L"_DATA");
    style->setTextHeight(6.0, L"_TITLE");
    style->setAlignment(AcDb::kMiddleRightCell, L"_DATA");
    style->close();
    return id;
}
}

TEST(DxfWriter, TablesKeepTheirStyleMergedTitleSizesAndCellFormats)
{
    AcDbDatabase source;
    const AcDbObjectId marks = AddTableStyle(source, L"Marks");
    // Makes the style current for the drawing as well. This is stored apart from the style of the
    // table itself, and both are checked after reading.
    source.setTablestyle(marks);
    auto* table = new AcDbTable;
    table->setTableStyle(marks);
    table->setSize(4, 3);
    ASSERT_EQ(table->mergeCells(0, 0, 0, 2), Acad::eOk);
    const wchar_t* texts[4][3] = {{L"TABLE", L"", L""}, {L"Area_1", L"12.5", L"14.2"}, {L"Area_10", L"1234.567", L"150"},
                                  {L"TOTAL:", L"1247.067", L"164.2"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            table->setTextString(r, c, texts[r][c]);
    const double widths[] = {18.5, 24.0, 21.25};
    // Set before the layout, which grows rows to their texts: the header
    // and data rows end taller.
    const double set[] = {9.0, 4.5, 4.5, 5.0};
    for (int c = 0; c < 3; ++c)
        table->setColumnWidth(c, widths[c]);
    for (int r = 0; r < 4; ++r)
        table->setRowHeight(r, set[r]);
    // Formats of this one cell, unlike those of its style. They have to be written with the cell
    // and must not spread to its neighbours.
    table->setTextHeight(3, 1, 1.75);
    table->setAlignment(3, 1, AcDb::kMiddleCenterCell);
    table->setPosition(AcGePoint3d(5, 50, 0));
    table->generateLayout();
    // A row needs one and a half times its text height. The title needs 9.0 and has just that, the
    // header grows from 4.5 to 5.25 and the data row from 4.5 to 4.875, while the last row needs
    // no more than 4.875 and keeps its 5.0.
    const double heights[] = {9.0, 1.5 * 3.5, 1.5 * 3.25, 5.0};
    // Makes sure of the heights before writing, so that a later mismatch points to the file and
    // not to the layout. All four numbers are exact in binary, which allows a plain comparison.
    for (int r = 0; r < 4; ++r)
        ASSERT_EQ(table->rowHeight(r), heights[r]) << r;
    Append(source, table);

    AcDbDatabase copy;
    ReadBack(source, copy);
    const auto entities = ModelSpace(copy);
    ASSERT_EQ(entities.size(), 1u);
    const auto* read = AcDbTable::cast(entities[0]);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->numRows(), 4);
    ASSERT_EQ(read->numColumns(), 3);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(read->rowHeight(r), heights[r]) << r;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(read->textString(r, c), texts[r][c]) << r << "," << c;
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(read->columnWidth(c), widths[c]) << c;
    int minRow = -1, maxRow = -1, minColumn = -1, maxColumn = -1;
    // Asks at the far end of the title's range, and the answer must still be the whole range: row
    // 0, columns 0 to 2.
    ASSERT_TRUE(read->isMergedCell(0, 2, &minRow, &maxRow, &minColumn, &maxColumn));
    EXPECT_EQ(std::vector<int>({minRow, maxRow, minColumn, maxColumn}), std::vector<int>({0, 0, 0, 2}));
    EXPECT_FALSE(read->isMergedCell(1, 0));
    EXPECT_TRUE(read->position().isEqualTo(AcGePoint3d(5, 50, 0)));

    // The style comes back by name, current, with its cell styles; cells
    // without a format of their own take the style's.
    AcDbDictionary* styles = nullptr;
    ASSERT_EQ(copy.getTableStyleDictionary(styles, AcDb::kForRead), Acad::eOk);
    AcDbObjectId readMarks;
    // Ids belong to their own database, so the style is found by name in the copy, and the checks
    // below compare with this id and not with marks.
    EXPECT_EQ(styles->getAt(L"Marks", readMarks), Acad::eOk);
    EXPECT_TRUE(styles->has(L"Standard"));
    styles->close();
    EXPECT_EQ(copy.tablestyle(), readMarks);
    EXPECT_EQ(read->tableStyle(), readMarks);
    const auto* style = AcDbTableStyle::cast(readMarks.slot()->object);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->textHeight(L"_DATA"), 3.25);
    EXPECT_EQ(style->textHeight(L"_TITLE"), 6.0);
    // Not set in AddTableStyle(): the default header height has to come through next to the
    // changed ones.
    EXPECT_EQ(style->textHeight(L"_HEADER"), 3.5);
    EXPECT_EQ(style->alignment(L"_DATA"), AcDb::kMiddleRightCell);
    EXPECT_EQ(read->textHeight(3, 1), 1.75);
    EXPECT_EQ(read->alignment(3, 1), AcDb::kMiddleCenterCell);
    // This cell has no height of its own, so the answer comes from the data style. Had the writer
    // stored the cell height of 1.75 too widely, it would show here.
    EXPECT_EQ(read->textHeight(2, 0), 3.25);
}

TEST(DxfWriter, MultiLineTextsKeepTheirFormatCodesAsWritten)
{
    // Long contents go to the file in pieces: blanks and codes at the
    // seams must survive.
    std::wstring seams;
    // One piece has 13 characters, so 40 make 520, more than two full groups of 250. The pieces do
    // not divide 250 evenly, so the seams do not fall between whole pieces.
    for (int i = 0; i < 40; ++i)
        seams += L"\\P{\\L Зона } ";
    // Besides the usual codes there are escaped braces, which must keep their backslashes, and a
    // text with blanks at both ends, which a reader that trims its lines would shorten.
    const std::vector<std::wstring> contents = {
        L"\\pxqc;{\\LArea_1}\\P12.5",
        L"\\pxqc;A1\\P{\\O1234.567 m2}",
        L"\\pxqc;{\\LRoom \\{a\\}}\\P12.5\\P14.2 m",
        L"  leading and trailing blanks  ",
        seams,
    };
    AcDbDatabase source;
    for (const std::wstring& text : contents) {
        auto* mtext = new AcDbMText;
        mtext->setContents(text.c_str());
        mtext->setAttachment(AcDb::kMiddleCenter);
        mtext->setWidth(12.5);
        Append(source, mtext);
    }
    AcDbDatabase copy;
    ReadBack(source, copy);
    const auto entities = ModelSpace(copy);
    ASSERT_EQ(entities.size(), contents.size());
    // The entities come back in the order in which they were appended, so index i stands for the
    // same text in both lists.
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const auto* mtext = AcDbMText::cast(entities[i]);
        ASSERT_NE(mtext, nullptr);
        // Wrapped in a wstring so that the characters are compared and not the pointers.
        EXPECT_EQ(std::wstring(mtext->contents()), contents[i]) << i;
        EXPECT_EQ(mtext->attachment(), AcDb::kMiddleCenter);
        EXPECT_EQ(mtext->width(), 12.5);
    }
}

TEST(DxfWriter, TextStylesKeepTheirHeightAndTheDrawingItsTextSize)
{
    AcDbDatabase source;
    AcDbTextStyleTable* styles = nullptr;
    source.getTextStyleTable(styles, AcDb::kForWrite);
    auto* notes = new AcDbTextStyleTableRecord;
    notes->setName(L"Notes");
    notes->setTextSize(3.5);
    AcDbObjectId notesId;
    styles->add(notesId, notes);
    notes->close();
    styles->close();
    source.setTextstyle(notesId);
    // The drawing's text size is kept apart from the height in its current style. The two numbers
    // differ, so a reader that took one for the other would be found out.
    source.setTextsize(7.5);

    AcDbDatabase copy;
    ReadBack(source, copy);
    EXPECT_EQ(copy.textsize(), 7.5);
    // The current style is an id in the copy, so following it shows that it leads to the Notes
    // record read there, and not just that some style is set.
    const auto* current = AcDbTextStyleTableRecord::cast(copy.textstyle().slot()->object);
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current->getName(), L"Notes");
    EXPECT_EQ(current->textSize(), 3.5);
    AcDbTextStyleTable* readStyles = nullptr;
    copy.getTextStyleTable(readStyles, AcDb::kForRead);
    AcDbTextStyleTableRecord* standard = nullptr;
    ASSERT_EQ(readStyles->getAt(L"Standard", standard, AcDb::kForRead), Acad::eOk);
    // A height of 0 means that the style does not fix one. The Standard style must keep it and
    // take over neither the 3.5 of Notes nor the drawing's 7.5.
    EXPECT_EQ(standard->textSize(), 0.0);
    standard->close();
    readStyles->close();
}
