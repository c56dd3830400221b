/*
 * Walks a private copy of a block's id list in either direction, so later appends do not disturb
 * it. start and step move the position and then let skip pass over erased entries in the same
 * direction; done must be false before an entity can be fetched.
 */
#include "host/database/AcDbBlockTableRecordIterator.h"

#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> entities, bool atBeginning,
                                                           bool skipDeleted)
    : m_entities(std::move(entities))
{
    start(atBeginning, skipDeleted);
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted)
{
    // On an empty list a backward start gives -1 and a forward start gives 0, and both count as
    // done. The position is signed for this reason.
    m_position = atBeginning ? 0 : static_cast<long>(m_entities.size()) - 1;
    skip(atBeginning, skipDeleted);
}

bool AcDbBlockTableRecordIterator::done() const
{
    return m_position < 0 || m_position >= static_cast<long>(m_entities.size());
}

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted)
{
    // Once past either end, step no longer moves; only start makes the iterator usable again.
    if (done())
        return;
    m_position += forward ? 1 : -1;
    skip(forward, skipDeleted);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const
{
    if (done())
        return Acad::eInvalidIndex;
    id = m_entities[static_cast<std::size_t>(m_position)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const
{
    entity = nullptr;
    if (done())
        return Acad::eInvalidIndex;
    return acdbOpenAcDbEntity(entity, m_entities[static_cast<std::size_t>(m_position)], mode, openErased);
}

void AcDbBlockTableRecordIterator::skip(bool forward, bool skipDeleted)
{
    while (skipDeleted && !done() && m_entities[static_cast<std::size_t>(m_position)].isErased())
        m_position += forward ? 1 : -1;
}
