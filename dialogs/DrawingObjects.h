#pragma once
// Writing the result window's objects into the drawing and taking them out
// again, each step under the document's lock and with its numbered warning.
#include "host/database/AcDbObjectId.h"

class AcDbObject;

// Appends the entity to the owner block record and returns its new id; the
// drawing owns it then.  On any failure the id is null and the entity was
// deleted, so that a caller never leaks what could not be placed.  A
// document lock that cannot be had fails without a message (the host is
// busy; the user did nothing wrong).
AcDbObjectId AppendEntityToOwner(const AcDbObjectId& ownerBlockId, AcDbObject* entity);

// Erases the object from the drawing.  True when the object is gone: erased
// now, erased meanwhile by the user, or no longer known to the drawing;
// false when it is still there (the lock was refused, or it could not be
// opened, upgraded or erased), so that its id is kept for a later try.
bool EraseInsertedObject(const AcDbObjectId& id);
