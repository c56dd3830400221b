/*
 * Answers every question about an object from the slot its id points to, with a fixed answer for
 * the null id, and gives ids an order.
 */
#include "host/database/AcDbObjectId.h"

#include "host/database/AcDbObjectSlot.h"

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const
{
    return m_slot != nullptr && m_slot->database != nullptr && m_slot->object != nullptr;
}

bool AcDbObjectId::isErased() const
{
    return m_slot != nullptr && m_slot->erased;
}

AcDbDatabase* AcDbObjectId::database() const
{
    return m_slot != nullptr ? m_slot->database : nullptr;
}

std::uint64_t AcDbObjectId::handle() const
{
    return m_slot != nullptr ? m_slot->handle : 0;
}

bool AcDbObjectId::operator<(const AcDbObjectId& other) const
{
    // A null id sorts before any other, and two null ids are equivalent.
    if (m_slot == nullptr || other.m_slot == nullptr)
        return m_slot == nullptr && other.m_slot != nullptr;
    // Ids of different databases are ordered by address, so that order can change from run to run.
    if (m_slot->database != other.m_slot->database)
        return m_slot->database < other.m_slot->database;
    return m_slot->handle < other.m_slot->handle;
}
