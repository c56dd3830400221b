#include "host/database/ModelSpace.h"
#include "host/program/StateDump.h"

#include <cstdio>
#include <memory>

#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbBlockTableRecordIterator.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"
#include "host/display/AcGiTransientManager.h"
#include "host/display/DrawingView.h"
#include "host/editor/CommandLine.h"
#include "host/editor/SystemVariables.h"
#include "host/program/BoxAnswerer.h"
#include "host/program/SaveDialogAnswerer.h"
#include "host/program/JsonWriter.h"

namespace host {

namespace {

// Writes a single value, so within an object a key must come just before it.
void WritePoint(JsonWriter& json, const AcGePoint3d& point)
{
    json.beginArray().value(point.x).value(point.y).value(point.z).endArray();
}

void WriteVariables(JsonWriter& json)
{
    json.key("systemVariables").beginObject();
    for (const auto& [name, value] : SystemVariables::instance().snapshot()) {
        json.key(Utf8FromWide(name));
        switch (value.type) {
        case RTSHORT:
            // The cast picks the writer's int overload, so no fraction is written.
            json.value(static_cast<int>(value.number));
            break;
        case RTREAL:
            json.value(value.number);
            break;
        case RTSTR:
            json.value(value.text);
            break;
        case RTPOINT:
            // This type is written with two coordinates; types not named above get three in the
            // default branch.
            json.beginArray().value(value.point[0]).value(value.point[1]).endArray();
            break;
        default:
            json.beginArray().value(value.point[0]).value(value.point[1]).value(value.point[2]).endArray();
            break;
        }
    }
    json.endObject();
}

// Leaves the object open so that the caller can add its own keys; the caller must then call
// endObject.
void WriteEntity(JsonWriter& json, const AcDbEntity& entity)
{
    json.beginObject();
    // The wstring is needed: a bare wide character pointer would convert to bool and be written as
    // true.
    json.key("class").value(std::wstring(entity.isA()->name()));
    json.key("layer").value(std::wstring(entity.layer()));
    json.key("colorIndex").value(entity.colorIndex());
    AcDbExtents extents;
    // An entity that cannot give its extents simply lacks min and max; a reader of the dump must
    // allow for that.
    if (entity.getGeomExtents(extents) == Acad::eOk) {
        json.key("min");
        WritePoint(json, extents.minPoint());
        json.key("max");
        WritePoint(json, extents.maxPoint());
    }
}

void WriteTransients(JsonWriter& json)
{
    json.key("transients").beginArray();
    for (const AcGiTransientManager::Entry& entry : acgiGetTransientManager()->allEntries()) {
        WriteEntity(json, *entry.entity);
        json.key("mode").value(entry.mode);
        json.key("subMode").value(entry.subMode);
        json.key("viewports").beginArray();
        for (int viewport : entry.viewports)
            json.value(viewport);
        json.endArray();
        json.endObject();
    }
    json.endArray();
}

void WriteModelSpace(JsonWriter& json, AcDbDatabase* database)
{
    json.key("entities").beginArray();
    ForEachModelSpaceEntity(database, [&](const AcDbEntity& entity) {
        WriteEntity(json, entity);
        char handle[24];
        // The handle becomes upper-case hexadecimal text, so 255 is written as "FF". Sixteen
        // digits at most fit the buffer with room to spare.
        std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(entity.objectId().handle()));
        // As with the class name, the bare character array would choose the bool overload.
        json.key("handle").value(std::string(handle));
        json.endObject();
    });
    json.endArray();
}

}

std::string DumpState(const BoxAnswerer& boxes, const SaveDialogAnswerer& fileDialogs, AcDbDatabase* database)
{
    JsonWriter json;
    json.beginObject();
    json.key("commandLine").value(CommandLine::instance().text());
    const ViewTransform view = DrawingView::instance().transform();
    json.key("view").beginObject();
    json.key("center").beginArray().value(view.centerX()).value(view.centerY()).endArray();
    json.key("height").value(view.height());
    json.key("screen").beginArray().value(view.screenWidth()).value(view.screenHeight()).endArray();
    json.endObject();
    WriteVariables(json);
    WriteTransients(json);
    json.key("boxes").beginArray();
    for (const BoxAnswerer::Box& box : boxes.Boxes())
        json.beginObject().key("title").value(box.title).key("text").value(box.text).endObject();
    json.endArray();
    json.key("fileDialogs").beginArray();
    for (const SaveDialogAnswerer::Dialog& dialog : fileDialogs.Dialogs()) {
        json.beginObject().key("title").value(dialog.title).key("types").beginArray();
        for (const std::wstring& type : dialog.types)
            json.value(type);
        json.endArray().key("answer").value(dialog.answer).endObject();
    }
    json.endArray();
    WriteModelSpace(json, database);
    json.endObject();
    return json.text() + "\n";
}

}
