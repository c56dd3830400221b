/*
 * Keeps a block's entities as an ordered list of ids, while the objects themselves are held by the
 * database. Appending registers the entity first and then links it both ways, by owner id and by
 * list entry. Erased entities stay in the list, so readers such as hasEntities test the flag
 * themselves.
 */
#include "host/database/AcDbBlockTableRecord.h"

#include "host/database/AcDbBlockTableRecordIterator.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbEntity.h"
#include "host/database/DbText.h"

HOST_RX_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord)

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity)
{
    // The id is cleared first, so after a refused argument or state it is null and not a leftover
    // value.
    id.setNull();
    if (entity == nullptr)
        return Acad::eNullPtr;
    if (!isDatabaseResident())
        return Acad::eNotInDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (entity->isDatabaseResident())
        return Acad::eAlreadyInDb;
    const Acad::ErrorStatus es = database()->addAcDbObject(id, entity);
    if (es != Acad::eOk)
        return es;
    // Ownership and the list change only after the database has accepted the entity, so a refusal
    // leaves this record as it was.
    entity->setOwnerId(objectId());
    m_entities.push_back(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity)
{
    AcDbObjectId id;
    return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const
{
    iterator = new AcDbBlockTableRecordIterator(m_entities, atBeginning, skipDeleted);
    return Acad::eOk;
}

bool AcDbBlockTableRecord::hasEntities() const
{
    for (const AcDbObjectId& id : m_entities)
        if (!id.isErased())
            return true;
    return false;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_origin = origin;
    return es;
}

bool AcDbBlockTableRecord::isLayout() const
{
    const std::wstring name = DbText::upper(getName());
    // A prefix test without regard to case, so a numbered space such as *Paper_Space0 counts as a
    // layout too.
    return name.rfind(L"*MODEL_SPACE", 0) == 0 || name.rfind(L"*PAPER_SPACE", 0) == 0;
}

bool AcDbBlockTableRecord::isAnonymous() const
{
    // An empty name has no leading star and gives false; *U12 gives true, *Model_Space false.
    return getName()[0] == L'*' && !isLayout();
}

Acad::ErrorStatus AcDbBlockTableRecord::setIsFromExternalReference(bool xref)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_xref = xref;
    return es;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const wchar_t* path)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_path = path != nullptr ? path : L"";
    return es;
}

void AcDbBlockTableRecord::subErase(bool erasing)
{
    // The flag is written straight to the slots, so the entities need not be opened, and each gets
    // the same value whatever it held before.
    for (const AcDbObjectId& id : m_entities)
        if (id.slot() != nullptr)
            id.slot()->erased = erasing;
}
