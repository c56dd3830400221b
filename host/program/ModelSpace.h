#pragma once
#include <functional>

class AcDbDatabase;
class AcDbEntity;

namespace host {

// Calls visit for every entity of the database's model space, in drawing
// order, each open for read during its call.  Nothing happens without a
// database or when model space cannot be opened.
void ForEachModelSpaceEntity(AcDbDatabase* database, const std::function<void(const AcDbEntity&)>& visit);

}
