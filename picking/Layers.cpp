/*
 * Reads and changes the layer table of the working database. LayerIds gathers the ids and closes
 * the table; the functions that walk the layers then open one record at a time from that list.
 * SaveLayerLocks fills the list that RestoreLayerLocks takes, while FindOrCreateLayer searches
 * ListLayers and turns to CreateLayer when no name matches. Failures do not come back as error
 * codes: they show as a skipped layer, a warning, debug text or a null id.
 */
#include "picking/Layers.h"


#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "picking/NameMatch.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "host/database/AcAxDocLock.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"

namespace {

// The table is closed before a caller opens a record. An empty list can mean no database, a table
// that would not open or no unerased record.
std::vector<AcDbObjectId> LayerIds()
{
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    if (database == nullptr || database->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return {};
    std::vector<AcDbObjectId> ids;
    for (const AcDbObjectId& id : table->recordIds()) {
        if (!id.isErased())
            ids.push_back(id);
    }
    table->close();
    return ids;
}

}

std::vector<LayerEntry> ListLayers()
{
    std::vector<LayerEntry> layers;
    for (const AcDbObjectId& id : LayerIds()) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk)
            continue;
        layers.emplace_back(id, layer->getName());
        layer->close();
    }
    return layers;
}

void SaveLayerLocks(std::deque<AcDbObjectId>& lockedLayers)
{
    lockedLayers.clear();
    for (const AcDbObjectId& id : LayerIds()) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) {
            ShowWarning(L"PointerObject error #1238");
            continue;
        }
        if (layer->isLocked())
            lockedLayers.push_back(id);
        layer->close();
    }
}

void RestoreLayerLocks(const std::deque<AcDbObjectId>& lockedLayers, bool locked)
{
    for (const AcDbObjectId& id : lockedLayers) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) {
            ShowWarning(L"PointerObject error #1338");
            continue;
        }
        // Write access is asked for only here; a layer that refuses it keeps its present lock
        // state and is still closed.
        if (layer->upgradeOpen() == Acad::eOk)
            layer->setIsLocked(locked);
        layer->close();
    }
}

int FindOrCreateLayer(const std::wstring& name, AcDbObjectId& id)
{
    id.setNull();
    for (const LayerEntry& layer : ListLayers()) {
        if (NamesEqualIgnoringCase(layer.second, name)) {
            id = layer.first;
            // The result carries no news, being 100 even when the layer could not be opened, so
            // the id stays set either way.
            MakeLayerUsable(id);
            return kKrvDone;
        }
    }
    CreateLayer(name, id);
    return kKrvDone;
}

void CreateLayer(const std::wstring& name, AcDbObjectId& id)
{
    id.setNull();
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    if (database == nullptr || database->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return;
    // Adding a record needs the table open for write; after a refusal the table is still open for
    // read and has to be closed.
    const Acad::ErrorStatus upgrade = table->upgradeOpen();
    if (upgrade != Acad::eOk) {
        WriteDebugText((boost::format("\nUpgradeOpen error: %d") % static_cast<int>(upgrade)).str());
        table->close();
        return;
    }
    auto* layer = new AcDbLayerTableRecord();
    Acad::ErrorStatus es = layer->setName(name.c_str());
    if (es == Acad::eOk)
        es = table->add(id, layer);
    // Once added, the record belongs to the database and is only closed. A record that was refused
    // still belongs to this function, which deletes it and nulls the id, so that callers can test
    // the id.
    if (es == Acad::eOk) {
        layer->close();
    } else {
        WriteDebugText((boost::format("\npNewLayer error: %d") % static_cast<int>(es)).str());
        delete layer;
        id.setNull();
    }
    table->close();
}

int MakeLayerUsable(const AcDbObjectId& layerId)
{
    // The lock is held until the function returns, so it covers the open, the changes and the
    // close.
    AcAxDocLock lock(acdbHostApplicationServices()->workingDatabase());
    if (lock.lockStatus() != Acad::eOk)
        return kKrvDone;
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForWrite) != Acad::eOk)
        return kKrvDone;
    // Each flag is written only when it stands in the way, so a layer that is already usable is
    // not modified.
    if (layer->isOff())
        layer->setIsOff(false);
    if (layer->isFrozen())
        layer->setIsFrozen(false);
    if (layer->isLocked())
        layer->setIsLocked(false);
    if (layer->isHidden())
        layer->setIsHidden(false);
    layer->close();
    return kKrvDone;
}
