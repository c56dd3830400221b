#pragma once
#include "host/HostApi.h"
#include "host/database/AcDb.h"
#include "host/database/AcDbObjectId.h"
#include "host/rx/AcRx.h"
#include "host/rx/AcRxObject.h"

class AcDbDatabase;

// Every object a drawing database can hold.  An object is either
// database-resident (it has an id, the database owns it and it is reached
// through acdbOpenObject and close) or free (the code that made it owns and
// deletes it).  A resident object is changed only while open for write;
// setters of a resident object open for read fail with eNotOpenForWrite.
class HOST_API AcDbObject : public AcRxObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbObject);

    ~AcDbObject() override;

    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const { return m_ownerId; }
    Acad::ErrorStatus setOwnerId(const AcDbObjectId& owner);
    AcDbDatabase* database() const;
    bool isDatabaseResident() const { return m_slot != nullptr; }
    bool isErased() const;
    bool isReadEnabled() const;
    bool isWriteEnabled() const;

    // Erases (or, with false, unerases) a resident object open for write.
    Acad::ErrorStatus erase(bool erasing = true);
    // Ends one read or the write; a free object has nothing to close.
    Acad::ErrorStatus close();
    // The one reader becomes the writer.
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    // eOk for a free object or one open for write.
    Acad::ErrorStatus assertWriteEnabled() const;

    // A free copy with the same contents; the caller owns it.
    virtual AcDbObject* clone() const;

protected:
    AcDbObject() = default;
    // A copy is always free: it takes contents, never residency.
    AcDbObject(const AcDbObject& other);
    AcDbObject& operator=(const AcDbObject&) = delete;

    // Asked before an object is opened (or upgraded) for write: an entity
    // on a locked layer refuses.
    virtual Acad::ErrorStatus subOpen(AcDb::OpenMode mode) const;
    // Told when it becomes resident, so that names resolve in its database.
    virtual void subAddedToDatabase(AcDbDatabase* database);
    // Told when it is erased or unerased, so that containers can follow.
    virtual void subErase(bool erasing);

private:
    friend class AcDbDatabase;

    AcDbObjectSlot* m_slot = nullptr;
    AcDbObjectId m_ownerId;
    int m_readers = 0;
    bool m_writer = false;
};
