#pragma once
// The block record in which block references are expanded: a reference is
// deep-cloned into it and exploded there, so that nested insertions and
// their transforms are resolved by the host and never touch the drawing's
// own spaces.
#include <vector>

#include "host/database/AcDbObjectId.h"

class AcDbBlockTableRecord;
class AcDbDatabase;

extern const wchar_t* const kTempBlockName;

// Null while there is no temporary block; expansion and erasure then do
// nothing.
extern AcDbObjectId g_tempBlockId;

// The first block record whose name equals the name ignoring case, else null.
AcDbObjectId FindBlockIdByName(AcDbDatabase* database, const wchar_t* name);
// Finds or creates the block record in the working database and makes its
// id (or null on failure) the temporary block id.
void CreateTempBlock(const wchar_t* name);
// Erases the entities of the temporary block and, with eraseRecord, the
// record itself; returns how many entities were erased.
int EraseTempBlock(bool eraseRecord);
// The ids of the temporary block's entities, less a leading run of erased
// ones: an expansion appends to the block and erases what it took, and the
// erased entities keep their places in the record's list, so every walk
// starts after the run that earlier walks found erased.  Expanding n
// references then walks each reference's own entities, not all that came
// before.  Erased entities after the run are still listed.
std::vector<AcDbObjectId> TempBlockEntityIds(const AcDbBlockTableRecord& record);
