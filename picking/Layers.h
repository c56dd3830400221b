#pragma once
// The layers a run touches: the locks recorded at its start and restored at
// its end, and the target layer that inserted objects go to.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "host/database/AcDbObjectId.h"

using LayerEntry = std::pair<AcDbObjectId, std::wstring>;

// Every record of the working database's layer table, in table order.
std::vector<LayerEntry> ListLayers();
// Empties the list and records every locked layer.
void SaveLayerLocks(std::deque<AcDbObjectId>& lockedLayers);
// Sets the lock of every recorded layer to locked.
void RestoreLayerLocks(const std::deque<AcDbObjectId>& lockedLayers, bool locked);
// The first layer named so ignoring case, made usable; created when there is
// none.  Returns 100; the id stays null when the layer could not be created.
int FindOrCreateLayer(const std::wstring& name, AcDbObjectId& id);
void CreateLayer(const std::wstring& name, AcDbObjectId& id);
// Turns the layer on, thaws, unlocks and unhides it.  Returns 100.
int MakeLayerUsable(const AcDbObjectId& layerId);
