/*
 * Keeps an ordered list of entity ids without duplicates, plus a description and flags. Ids are
 * vetted when appended, but an entity erased later stays in the list: has still finds it, while
 * numEntities and allEntityIds pass over it. The list therefore needs no update when an entity is
 * erased.
 */
#include "host/database/AcDbGroup.h"

#include <algorithm>

#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbEntity.h"
#include "host/database/AcDbObjectSlot.h"

HOST_RX_DEFINE_MEMBERS(AcDbGroup, AcDbObject)

AcDbGroup::AcDbGroup(const wchar_t* description, bool selectable)
    : m_description(description != nullptr ? description : L""), m_selectable(selectable)
{
}

Acad::ErrorStatus AcDbGroup::setDescription(const wchar_t* description)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_description = description != nullptr ? description : L"";
    return es;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_selectable = selectable;
    return es;
}

Acad::ErrorStatus AcDbGroup::setAnonymous()
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    m_anonymous = true;
    // The owner is closed by now (it is closed before the group is made
    // anonymous), so its entry is renamed through the slot, not by opening.
    const AcDbObjectId owner = ownerId();
    // Without an owning dictionary the group is still flagged anonymous but keeps its name.
    if (owner.isValid())
        if (AcDbDictionary* dictionary = AcDbDictionary::cast(owner.slot()->object))
            m_name = dictionary->giveAnonymousKey(objectId());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::append(const AcDbObjectId& id)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // The kind of object is read through the slot, so the entity need not be opened to join a
    // group.
    if (!id.isValid() || id.isErased() || AcDbEntity::cast(id.slot()->object) == nullptr)
        return Acad::eInvalidInput;
    // A free group has no database to compare with, so the check applies to resident groups only.
    if (isDatabaseResident() && id.database() != database())
        return Acad::eWrongDatabase;
    if (has(id))
        return Acad::eDuplicateKey;
    m_members.push_back(id);
    return Acad::eOk;
}

// Stops at the first refusal and keeps what was added before it: for a, b, a the group ends with a
// and b and the result is eDuplicateKey.
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids)
{
    for (const AcDbObjectId& id : ids) {
        const Acad::ErrorStatus es = append(id);
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(const AcDbObjectId& id)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // Erasure is not tested, so the id of an erased entity can be taken out too.
    auto found = std::find(m_members.begin(), m_members.end(), id);
    if (found == m_members.end())
        return Acad::eKeyNotFound;
    m_members.erase(found);
    return Acad::eOk;
}

bool AcDbGroup::has(const AcDbObjectId& id) const
{
    return std::find(m_members.begin(), m_members.end(), id) != m_members.end();
}

int AcDbGroup::numEntities() const
{
    return static_cast<int>(std::count_if(m_members.begin(), m_members.end(),
                                          [](const AcDbObjectId& id) { return !id.isErased(); }));
}

int AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const
{
    ids.removeAll();
    for (const AcDbObjectId& id : m_members)
        if (!id.isErased())
            ids.append(id);
    return ids.length();
}
