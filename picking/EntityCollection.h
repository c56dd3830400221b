#pragma once
// The selection step: the user's selection becomes the curves of the run.
// Every selected object is exploded, as deep as needed, into simple curves;
// block references are expanded through the temporary block; every curve
// kept is a free copy or explode product that the run owns.
//
// A cancel reaches these loops as the bare KRV_EXCEPTION_ABORT value; it is
// caught by SelectionToMainMap, so it never leaves the step.
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "host/database/AcDbObjectId.h"
#include "host/editor/AdsDefs.h"

class AcDbEntity;
class AcDbObject;
class AcRxClass;
class CDivData;
class CSourceCurveMap;

// Entities in explode order.  A free entity in such a list belongs to the
// list's holder; a database-resident one (only ever the entity an explode
// started from) does not.
using EntityList = std::list<AcDbEntity*>;

enum EntityClass : int {
    kEntityIgnored = 0,
    kEntityExploded = 100,
    kEntitySimpleCurve = 101,
};

// Class names whose entities are always exploded.  Each run context appends
// its names; repeats change no lookup.
extern std::deque<std::wstring> g_explodeClassNames;

// Run status: 0 nothing usable, 1 curves collected, 2 regions found.
extern int g_runStatus;

int CollectSelectedEntities(CDivData& context);
int SelectionToMainMap(const ads_name selectionSet, CSourceCurveMap& mainMap);
int ExplodeToSimpleCurves(AcDbEntity* entity, EntityList& output);
int ClassifyEntity(const AcDbObject* object);
int CopySimpleCurves(AcDbEntity* entity, EntityList& output);
// Returns how many objects were taken out of the temporary block.
int ExpandBlockReference(const std::vector<AcDbObjectId>& references, const AcDbObjectId& tempBlockId,
                         CSourceCurveMap& mainMap);
// Returns the number of copies taken; copied is false when the contents
// could not be copied at all (no lock, no temporary block, a failed clone).
int CloneBlockContentsToTempBlock(const AcDbObjectId& referenceId, EntityList& output, bool& copied);
int CollectTempBlockEntityIds(const AcRxClass* cls, std::vector<AcDbObjectId>& ids, bool exclude);
int CloneEntitiesByIds(const std::vector<AcDbObjectId>& ids, EntityList& output);
void EraseObjectById(const AcDbObjectId& id);
// Deletes the free entities of the list and empties it.
void DeleteFreeEntities(EntityList& entities);
