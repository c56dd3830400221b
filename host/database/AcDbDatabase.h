#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "host/HostApi.h"
#include "host/database/AcCmColor.h"
#include "host/database/AcDbObject.h"
#include "host/database/AcDbObjectId.h"
#include "host/database/AcDbObjectSlot.h"
#include "host/rx/AcRx.h"

class AcDbBlockTable;
class AcDbDictionary;
class AcDbEntity;
class AcDbIdMapping;
class AcDbLayerTable;
class AcDbTextStyleTable;

// One drawing: the objects it owns, its symbol tables and dictionaries, and
// the current properties new entities take.  Objects are kept until the
// database dies, erased ones included, so that ids never dangle while it
// lives.
//
// Any one thread at a time may use a database; the object table and the
// open counts are guarded, so a worker thread reading while the
// user-interface thread waits in a modal loop is safe.
class HOST_API AcDbDatabase
{
public:
    // With buildDefaultDrawing: model and paper space, layer "0", text style
    // "Standard", table style "Standard", the group dictionary.
    explicit AcDbDatabase(bool buildDefaultDrawing = true);
    ~AcDbDatabase();
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    AcDbObjectId blockTableId() const { return m_blockTable; }
    AcDbObjectId layerTableId() const { return m_layerTable; }
    AcDbObjectId textStyleTableId() const { return m_textStyleTable; }
    AcDbObjectId groupDictionaryId() const { return m_groupDictionary; }
    AcDbObjectId tableStyleDictionaryId() const { return m_tableStyleDictionary; }
    AcDbObjectId modelSpaceId() const { return m_modelSpace; }
    // The space new objects of a command go to: model space here.
    AcDbObjectId currentSpaceId() const { return m_modelSpace; }

    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);
    Acad::ErrorStatus getTableStyleDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);

    // Current properties.
    AcDbObjectId clayer() const { return m_clayer; }
    Acad::ErrorStatus setClayer(const AcDbObjectId& layer);
    AcDbObjectId textstyle() const { return m_textstyle; }
    Acad::ErrorStatus setTextstyle(const AcDbObjectId& style);
    AcDbObjectId tablestyle() const { return m_tablestyle; }
    Acad::ErrorStatus setTablestyle(const AcDbObjectId& style);
    AcCmColor cecolor() const { return m_cecolor; }
    void setCecolor(const AcCmColor& color) { m_cecolor = color; }
    double textsize() const { return m_textsize; }
    Acad::ErrorStatus setTextsize(double size);
    bool fillmode() const { return m_fillmode; }
    void setFillmode(bool on) { m_fillmode = on; }

    // Makes a free object resident, open for write; the database owns it
    // from now on.
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);
    // Opens a resident object: many readers or one writer.  Erased objects
    // open only with openErased.
    Acad::ErrorStatus openObject(AcDbObject*& object, const AcDbObjectId& id, AcDb::OpenMode mode,
                                 bool openErased = false);
    // Copies the entities into the block record owner (ids of this
    // database); map receives every (original, copy) pair.  A block
    // reference's copy refers to the same block.
    Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, const AcDbObjectId& owner,
                                       AcDbIdMapping& map);
    // The object with that handle, or null.
    AcDbObjectId getObjectId(std::uint64_t handle) const;
    // Every slot in handle order, erased objects included: for dumps and
    // the DXF writer.
    AcDbObjectIdArray allObjectIds() const;
    std::uint64_t handseed() const { return m_nextHandle; }

    std::recursive_mutex& mutex() const { return m_mutex; }

    // Document lock count: locks are re-entrant and may be taken from any
    // thread, so they count and never block.  While the host refuses locks
    // (as a host does while its document is busy elsewhere) lockDocument
    // takes none and answers false.
    bool lockDocument();
    void unlockDocument();
    int documentLockCount() const;
    void setDocumentLocksRefused(bool refused);
    bool documentLocksRefused() const;

private:
    void buildDefaultDrawing();

    mutable std::recursive_mutex m_mutex;
    std::deque<std::unique_ptr<AcDbObjectSlot>> m_slots;
    std::deque<std::unique_ptr<AcDbObject>> m_objects;
    std::uint64_t m_nextHandle = 1;
    int m_lockCount = 0;
    bool m_locksRefused = false;

    AcDbObjectId m_blockTable;
    AcDbObjectId m_layerTable;
    AcDbObjectId m_textStyleTable;
    AcDbObjectId m_groupDictionary;
    AcDbObjectId m_tableStyleDictionary;
    AcDbObjectId m_modelSpace;
    AcDbObjectId m_clayer;
    AcDbObjectId m_textstyle;
    AcDbObjectId m_tablestyle;
    AcCmColor m_cecolor;
    double m_textsize = 2.5;
    bool m_fillmode = true;
};

HOST_API Acad::ErrorStatus acdbOpenObject(AcDbObject*& object, const AcDbObjectId& id, AcDb::OpenMode mode,
                                          bool openErased = false);
HOST_API Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, const AcDbObjectId& id, AcDb::OpenMode mode,
                                              bool openErased = false);

// Opens and casts: an object of another class is closed again and the
// answer is eWrongObjectType.
template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& object, const AcDbObjectId& id, AcDb::OpenMode mode, bool openErased = false)
{
    object = nullptr;
    AcDbObject* plain = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(plain, id, mode, openErased);
    if (es != Acad::eOk)
        return es;
    object = T::cast(plain);
    if (object == nullptr) {
        plain->close();
        return Acad::eWrongObjectType;
    }
    return Acad::eOk;
}

// The database commands work on.  The host program sets it when it opens a
// drawing; until then it is an empty default drawing made on first use.
HOST_API AcDbDatabase* acdbWorkingDatabase();
// Replaces the working database; the caller keeps ownership of the new one
// (null returns to the default drawing).
HOST_API void acdbSetWorkingDatabase(AcDbDatabase* database);
