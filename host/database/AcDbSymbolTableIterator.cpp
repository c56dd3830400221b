/*
 * Steps through its own list of ids with a signed position that can lie just outside either end,
 * which done() reports. Starting and stepping both move first and then skip erased records in the
 * same direction.
 */
#include "host/database/AcDbSymbolTableIterator.h"

AcDbSymbolTableIterator::AcDbSymbolTableIterator(std::vector<AcDbObjectId> records, bool atBeginning,
                                                 bool skipDeleted)
    : m_records(std::move(records))
{
    start(atBeginning, skipDeleted);
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted)
{
    // Going backwards over an empty list starts at -1, which is already done.
    m_position = atBeginning ? 0 : static_cast<long>(m_records.size()) - 1;
    skip(atBeginning, skipDeleted);
}

bool AcDbSymbolTableIterator::done() const
{
    return m_position < 0 || m_position >= static_cast<long>(m_records.size());
}

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted)
{
    // A finished walk stays finished until start(); stepping back does not re-enter the list.
    if (done())
        return;
    m_position += forward ? 1 : -1;
    skip(forward, skipDeleted);
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const
{
    if (done())
        return Acad::eInvalidIndex;
    id = m_records[static_cast<std::size_t>(m_position)];
    return Acad::eOk;
}

void AcDbSymbolTableIterator::skip(bool forward, bool skipDeleted)
{
    // Erasure is read from the slot at each move, so records erased during the walk are skipped
    // too.
    while (skipDeleted && !done() && m_records[static_cast<std::size_t>(m_position)].isErased())
        m_position += forward ? 1 : -1;
}
