// Drives the DXF reader and writer from the command line for the round
// trips through the peer library:
//   DxfTool dump DRAWING.dxf OUT.json   read a drawing, write its dump
//   DxfTool copy DRAWING.dxf OUT.dxf    read a drawing and write it again
//   DxfTool marks OUT.dxf               write what the plug-in adds to a
//                                       drawing: polylines, texts, a table,
//                                       anonymous groups
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbGroup.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbTable.h"
#include "host/database/AcDbText.h"
#include "host/database/DatabaseDump.h"
#include "host/database/DbText.h"
#include "host/database/DxfReader.h"
#include "host/database/DxfWriter.h"

namespace
{
// Takes the command line's bytes as UTF-8, so a path in another encoding would not name the
// intended file.
std::wstring Wide(const char* text)
{
    return DbText::fromUtf8(text);
}

// Reads a drawing and gives 0 or 1, which main() turns into its exit code. Warnings and skipped
// entities are printed to the error stream but do not make the read fail, so a caller who cares
// about them has to look at that output.
int Read(const char* path, AcDbDatabase& db)
{
    DxfReader reader;
    if (reader.readFile(Wide(path), db) != Acad::eOk) {
        std::cerr << DbText::toUtf8(reader.error()) << "\n";
        return 1;
    }
    for (const std::wstring& warning : reader.warnings())
        std::cerr << DbText::toUtf8(warning) << "\n";
    for (const auto& skipped : reader.entitiesSkipped())
        std::cerr << "skipped " << DbText::toUtf8(skipped.first) << ": " << skipped.second << "\n";
    return 0;
}

// Adds the entity to model space and closes it, so it must be fully set up before the call; the id
// is what goes on into a group.
AcDbObjectId Append(AcDbDatabase& db, AcDbEntity* entity)
{
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    space->appendAcDbEntity(id, entity);
    entity->close();
    space->close();
    return id;
}

// Makes one anonymous group of entities that are already in the database. The dictionary is closed
// once the group is entered, and setAnonymous() then takes away the passing name, which is why a
// second call can use the same one.
void Group(AcDbDatabase& db, const AcDbObjectIdArray& members)
{
    AcDbDictionary* dictionary = nullptr;
    db.getGroupDictionary(dictionary, AcDb::kForWrite);
    auto* group = new AcDbGroup;
    AcDbObjectId id;
    dictionary->setAt(L"TmpGroupName", group, id);
    dictionary->close();
    group->setAnonymous();
    group->append(members);
    group->close();
}

// Writes two outlined regions, each grouped with its label and its mark, and one table below them.
// The texts are fixed, so the file does not depend on any calculation.
int Marks(const char* path)
{
    AcDbDatabase db;
    for (int region = 0; region < 2; ++region) {
        // With its rounded ends a region reaches from x - 10 to x + 50, so a step of 100 keeps the
        // two apart.
        const double x = region * 100.0;
        auto* boundary = new AcDbPolyline;
        boundary->addVertexAt(0, AcGePoint2d(x, 0), 0.0);
        boundary->addVertexAt(1, AcGePoint2d(x + 40, 0), 1.0);
        boundary->addVertexAt(2, AcGePoint2d(x + 40, 20), 0.0);
        boundary->addVertexAt(3, AcGePoint2d(x, 20), 1.0);
        boundary->setClosed(true);
        boundary->setConstantWidth(0.5);
        boundary->setColorIndex(region + 1);
        // One label is plain ASCII and the other Cyrillic, so the round trip covers both kinds of
        // text.
        auto* label = new AcDbText(AcGePoint3d(x + 10, 10, 0), region == 0 ? L"Area_1" : L"Зона 2", db.textstyle(), 2.5);
        auto* mark = new AcDbMText;
        // The codes centre the paragraph, underline the name inside the braces and start a new
        // paragraph at \P. The doubled backslashes are C++ spelling.
        mark->setContents(L"\\pxqc;{\\LArea_1}\\P1115.93");
        mark->setLocation(AcGePoint3d(x + 20, 10, 0));
        mark->setAttachment(AcDb::kMiddleCenter);
        mark->setTextHeight(2.0);
        // Gathers the ids in the order outline, label, mark. Group() needs them, so the entities
        // are appended first.
        AcDbObjectIdArray members;
        members.append(Append(db, boundary));
        members.append(Append(db, label));
        members.append(Append(db, mark));
        Group(db, members);
    }
    auto* table = new AcDbTable;
    table->setTableStyle(db.tablestyle());
    table->setSize(4, 3);
    // The rows and columns match setSize(4, 3). The area is 40 * 20 plus a circle of radius 10,
    // 1114.16, and the perimeter two sides of 40 plus that circle, 142.83. The two empty texts
    // belong to cells that the title will cover.
    const wchar_t* cells[4][3] = {{L"TABLE", L"", L""}, {L"#", L"Area", L"Perimeter"}, {L"1", L"1114.16", L"142.83"},
                                  {L"Total:", L"1114.16", L"142.83"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            table->setTextString(r, c, cells[r][c]);
    table->mergeCells(0, 0, 0, 2);
    table->setColumnWidth(25.0);
    table->setRowHeight(6.0);
    table->setPosition(AcGePoint3d(0, -20, 0));
    // Comes after texts, widths and heights, since the layout can raise a row to fit its text.
    table->generateLayout();
    Append(db, table);
    DxfWriter writer;
    if (writer.writeFile(Wide(path), db) != Acad::eOk) {
        std::cerr << DbText::toUtf8(writer.error()) << "\n";
        return 1;
    }
    return 0;
}
}

// Exit code 0 stands for success, 1 for a drawing that could not be read or written, and 2 for a
// wrong command line. argc counts the program name, so "marks" with its one path makes 3.
int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "marks" && argc == 3)
        return Marks(argv[2]);
    if ((command == "dump" || command == "copy") && argc == 4) {
        AcDbDatabase db;
        if (Read(argv[2], db) != 0)
            return 1;
        if (command == "copy") {
            DxfWriter writer;
            return writer.writeFile(Wide(argv[3]), db) == Acad::eOk ? 0 : 1;
        }
        // Opened as binary so that line ends are not changed on Windows and dumps from different
        // platforms can be compared byte by byte.
        std::ofstream out(argv[3], std::ios::binary);
        out << DatabaseDump::toJson(db);
        // A file that could not be opened leaves the stream in a failed state, so that too ends in
        // exit code 1.
        return out ? 0 : 1;
    }
    std::cerr << "usage: DxfTool dump IN.dxf OUT.json | copy IN.dxf OUT.dxf | marks OUT.dxf\n";
    return 2;
}
