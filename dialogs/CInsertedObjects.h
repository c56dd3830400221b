#pragma once
// What the result window wrote into the drawing, by region, so that new
// marks replace the old ones, "Delete all inserted objects" takes
// everything out again, and each region's marks and boundaries end in one
// group when the window closes.  Only ids are kept: the drawing owns the
// objects.
#include <cstddef>
#include <deque>
#include <map>

#include "host/database/AcDbObjectId.h"

class AcDbDatabase;

struct InsertedGroup {
    std::deque<AcDbObjectId> m_Marks;
    std::deque<AcDbObjectId> m_Boundaries;
};

class CInsertedObjects {
public:
    static constexpr int kMarks = 0;
    static constexpr int kBoundaries = 1;

    // A null id is ignored; any group but kMarks and kBoundaries does
    // nothing.
    void RecordInsertedObject(int serial, const AcDbObjectId& id, int group);
    void RecordTable(const AcDbObjectId& id);

    // Erases the marks of every region; with all, the boundaries and the
    // tables too.  An id whose erase failed stays (the document was busy,
    // say), so that a later command can still take the object out; a
    // region keeps its entry while it has boundaries or marks left.
    // Returns 100.
    int RemoveInsertedData(bool all);

    // Puts the marks and then the boundaries of each region holding more
    // than one of them into a new anonymous group of the database, and
    // forgets them all.  No document lock is taken: the window closes with
    // the command that holds one.
    void GroupAndForget(AcDbDatabase* database);

    // Regions in the registry plus inserted tables: "Delete all inserted
    // objects" is enabled while this is above 0.
    std::size_t Count() const { return m_Regions.size() + m_Tables.size(); }
    const std::map<int, InsertedGroup>& Regions() const { return m_Regions; }
    const std::deque<AcDbObjectId>& Tables() const { return m_Tables; }

private:
    std::map<int, InsertedGroup> m_Regions;
    std::deque<AcDbObjectId> m_Tables;
};
