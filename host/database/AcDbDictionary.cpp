/*
 * Maps upper-cased keys to entries that hold the key as it was typed and an object id. Objects are
 * erased by a flag on their slot, which leaves their entries in the map, so lookups, counts and
 * iteration each filter erased ids themselves. setAt is the way in for named objects, while
 * giveAnonymousKey moves a group to a generated key.
 */
#include "host/database/AcDbDictionary.h"

#include <vector>

#include "host/database/AcDbDictionaryIterator.h"
#include "host/database/AcDbGroup.h"
#include "host/database/DbText.h"

HOST_RX_DEFINE_MEMBERS(AcDbDictionary, AcDbObject)

Acad::ErrorStatus AcDbDictionary::setAt(const wchar_t* key, AcDbObject* object, AcDbObjectId& id)
{
    id.setNull();
    if (key == nullptr || *key == L'\0' || object == nullptr)
        return Acad::eInvalidInput;
    if (!isDatabaseResident())
        return Acad::eNotInDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    // An object already resident keeps its id and open state. A free one is made resident here and
    // comes back open for write, for the caller to close.
    if (object->isDatabaseResident()) {
        if (object->database() != database())
            return Acad::eWrongDatabase;
        id = object->objectId();
    } else {
        const Acad::ErrorStatus es = database()->addAcDbObject(id, object);
        if (es != Acad::eOk)
            return es;
    }
    object->setOwnerId(objectId());
    const std::wstring upper = DbText::upper(key);
    auto found = m_entries.find(upper);
    // Marks the displaced object erased; the database still keeps it. Setting the same object
    // under its own key again must not erase it, so that only renews the spelling: "walls" over
    // "Walls" leaves one entry, now "walls".
    if (found != m_entries.end() && found->second.id != id && found->second.id.slot() != nullptr)
        found->second.id.slot()->erased = true;
    m_entries[upper] = Entry{key, id};
    if (AcDbGroup* group = AcDbGroup::cast(object))
        group->m_name = key;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const wchar_t* key, AcDbObjectId& id) const
{
    id.setNull();
    if (key == nullptr)
        return Acad::eInvalidInput;
    auto found = m_entries.find(DbText::upper(key));
    if (found == m_entries.end() || found->second.id.isErased())
        return Acad::eKeyNotFound;
    id = found->second.id;
    return Acad::eOk;
}

bool AcDbDictionary::has(const wchar_t* key) const
{
    AcDbObjectId id;
    return getAt(key, id) == Acad::eOk;
}

bool AcDbDictionary::has(const AcDbObjectId& id) const
{
    std::wstring key;
    return nameAt(id, key) == Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::nameAt(const AcDbObjectId& id, std::wstring& key) const
{
    // The map is ordered by key, not id, so this is a linear search that gives the first match in
    // key order.
    for (const auto& entry : m_entries) {
        if (entry.second.id == id && !id.isErased()) {
            key = entry.second.key;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbDictionary::remove(const wchar_t* key)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // Only the entry goes; the slot's erased flag is left alone, unlike when setAt replaces an
    // object.
    if (key == nullptr || m_entries.erase(DbText::upper(key)) == 0)
        return Acad::eKeyNotFound;
    return Acad::eOk;
}

int AcDbDictionary::numEntries() const
{
    int count = 0;
    for (const auto& entry : m_entries)
        if (!entry.second.id.isErased())
            ++count;
    return count;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const
{
    std::vector<std::pair<std::wstring, AcDbObjectId>> entries;
    for (const auto& entry : m_entries)
        if (!entry.second.id.isErased())
            entries.emplace_back(entry.second.key, entry.second.id);
    // The caller owns the iterator. It holds copies of the entries, so the dictionary may change
    // during the walk.
    return new AcDbDictionaryIterator(std::move(entries));
}

std::wstring AcDbDictionary::giveAnonymousKey(const AcDbObjectId& id)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->second.id != id)
            continue;
        // A key that already starts with "*A" is kept, so a repeated call neither changes it nor
        // uses up a number.
        if (it->second.key.rfind(L"*A", 0) == 0)
            return it->second.key;
        // The erase invalidates the iterator, so the loop has to end here.
        m_entries.erase(it);
        break;
    }
    std::wstring key;
    // Skips numbers already taken: with "*A1" present and the counter at 1, the result is "*A2"
    // and the counter ends at 3. The generated key is already upper case, so it serves as the map
    // key unchanged.
    do
        key = L"*A" + std::to_wstring(m_nextAnonymous++);
    while (m_entries.count(key) != 0);
    m_entries[key] = Entry{key, id};
    return key;
}
