/*
 * Tracks residency, open state and erasure for objects a database may hold. The slot pointer
 * decides the mode: without one the object is free and can be read and written without opening.
 * With one, access depends on the reader count and the writer flag, which close, upgradeOpen and
 * downgradeOpen change under the database's mutex. The sub methods are hooks that do nothing until
 * a derived class overrides them.
 */
#include "host/database/AcDbObject.h"

#include <mutex>

#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbObjectSlot.h"

HOST_RX_DEFINE_MEMBERS(AcDbObject, AcRxObject)

AcDbObject::~AcDbObject() = default;

// Only the base part is copied; slot, owner id, reader count and writer flag take their defaults.
AcDbObject::AcDbObject(const AcDbObject& other) : AcRxObject(other)
{
}

AcDbObjectId AcDbObject::objectId() const
{
    return AcDbObjectId(m_slot);
}

Acad::ErrorStatus AcDbObject::setOwnerId(const AcDbObjectId& owner)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_ownerId = owner;
    return es;
}

AcDbDatabase* AcDbObject::database() const
{
    return m_slot != nullptr ? m_slot->database : nullptr;
}

bool AcDbObject::isErased() const
{
    return m_slot != nullptr && m_slot->erased;
}

bool AcDbObject::isReadEnabled() const
{
    return m_slot == nullptr || m_readers > 0 || m_writer;
}

bool AcDbObject::isWriteEnabled() const
{
    return m_slot == nullptr || m_writer;
}

Acad::ErrorStatus AcDbObject::assertWriteEnabled() const
{
    return isWriteEnabled() ? Acad::eOk : Acad::eNotOpenForWrite;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing)
{
    if (m_slot == nullptr)
        return Acad::eNotInDatabase;
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    // Erasing twice is reported as eWasErased, while unerasing a live object counts as success.
    // Neither calls subErase.
    if (m_slot->erased == erasing)
        return erasing ? Acad::eWasErased : Acad::eOk;
    // The flag is set before the hook runs, so an override that calls isErased() sees the new
    // state.
    m_slot->erased = erasing;
    subErase(erasing);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close()
{
    // The mutex is reached through the slot, so this test must come before the lock.
    if (m_slot == nullptr)
        return Acad::eOk;
    std::lock_guard<std::recursive_mutex> guard(m_slot->database->mutex());
    if (m_writer)
        m_writer = false;
    else if (m_readers > 0)
        --m_readers;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    if (m_slot == nullptr)
        return Acad::eOk;
    // The mutex is recursive, so a thread already holding the database's lock can call this.
    std::lock_guard<std::recursive_mutex> guard(m_slot->database->mutex());
    if (m_writer)
        return Acad::eOk;
    // Exactly one reader may be open. With two, the other would see the object change while
    // reading; with none, there is no open to upgrade.
    if (m_readers != 1)
        return Acad::eWasOpenForRead;
    // The hook is asked before the state changes, so after a refusal the object is still open for
    // read.
    const Acad::ErrorStatus es = subOpen(AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    m_readers = 0;
    m_writer = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen()
{
    if (m_slot == nullptr)
        return Acad::eOk;
    std::lock_guard<std::recursive_mutex> guard(m_slot->database->mutex());
    if (!m_writer)
        return Acad::eWasNotOpenForWrite;
    m_writer = false;
    m_readers = 1;
    return Acad::eOk;
}

AcDbObject* AcDbObject::clone() const
{
    // The base has no contents to copy and returns null; copyable types override this.
    return nullptr;
}

Acad::ErrorStatus AcDbObject::subOpen(AcDb::OpenMode) const
{
    return Acad::eOk;
}

void AcDbObject::subAddedToDatabase(AcDbDatabase*)
{
}

void AcDbObject::subErase(bool)
{
}
