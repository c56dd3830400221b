/*
 * Swaps the current document's drawing for one read from a DXF file, and writes the current one
 * back out. OpenDrawing reads into a fresh database first, so a failed read leaves the drawing
 * before in place. One function-local static owns the open database; the document and the
 * working-database setting are given raw pointers to it.
 */
#include "host/program/DrawingDocument.h"

#include <memory>

#include "host/app/AcApDocManager.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/DxfReader.h"
#include "host/database/DxfWriter.h"
#include "host/display/DrawingView.h"
#include "host/editor/CommandLine.h"
#include "host/editor/SelectionSets.h"
#include "host/program/DrawingVariables.h"
#include "host/program/ZoomExtents.h"

namespace host {

namespace {

// Handed out by reference so that OpenDrawing can move a new database in, which destroys the one
// held before.
std::unique_ptr<AcDbDatabase>& OpenDatabase()
{
    static std::unique_ptr<AcDbDatabase> s_database;
    return s_database;
}

}

bool OpenDrawing(const std::wstring& path, std::wstring& error)
{
    auto database = std::make_unique<AcDbDatabase>(true);
    DxfReader reader;
    if (reader.readFile(path, *database) != Acad::eOk) {
        error = reader.error().empty() ? L"the drawing cannot be read" : reader.error();
        return false;
    }
    for (const std::wstring& warning : reader.warnings())
        CommandLine::instance().write(L"\n" + warning);
    SelectionSets::instance().reset();
    acdbSetWorkingDatabase(database.get());
    curDoc()->setDatabase(database.get());
    curDoc()->setFileName(path);
    // The drawing before goes only now that nothing refers to it.
    OpenDatabase() = std::move(database);
    // The move has left the local pointer null, so from here on the new drawing is reached through
    // the document.
    ShowDrawingVariables(*curDoc()->database());
    CommandLine::instance().write(L"\nOpened " + path + L".");
    ZoomExtents(curDoc()->database());
    DrawingView::instance().invalidate();
    return true;
}

bool SaveDrawing(const std::wstring& path, std::wstring& error)
{
    AcDbDatabase* database = curDoc()->database();
    if (database == nullptr) {
        error = L"no drawing is open";
        return false;
    }
    DxfWriter writer;
    if (writer.writeFile(path, *database) != Acad::eOk) {
        error = writer.error().empty() ? L"the drawing cannot be written" : writer.error();
        return false;
    }
    CommandLine::instance().write(L"\nSaved " + path + L".");
    return true;
}

}
