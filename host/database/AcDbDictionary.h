#pragma once
#include <map>
#include <string>

#include "host/HostApi.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbObject.h"

class AcDbDictionaryIterator;
class AcDbGroup;

// Objects by key; keys match whatever the case of their letters and are
// kept in key order.  The dictionary owns what it holds.
class HOST_API AcDbDictionary : public AcDbObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbDictionary);
    AcDbDictionary() = default;

    // The dictionary must be resident and open for write.  A free object
    // becomes resident; an object already under the key is erased and
    // replaced.
    Acad::ErrorStatus setAt(const wchar_t* key, AcDbObject* object, AcDbObjectId& id);
    Acad::ErrorStatus getAt(const wchar_t* key, AcDbObjectId& id) const;
    template <typename T>
    Acad::ErrorStatus getAt(const wchar_t* key, T*& object, AcDb::OpenMode mode) const
    {
        object = nullptr;
        AcDbObjectId id;
        const Acad::ErrorStatus es = getAt(key, id);
        return es != Acad::eOk ? es : acdbOpenObject(object, id, mode);
    }
    bool has(const wchar_t* key) const;
    bool has(const AcDbObjectId& id) const;
    // The key an object is held under.
    Acad::ErrorStatus nameAt(const AcDbObjectId& id, std::wstring& key) const;
    // Takes the entry out; the object stays, no longer owned by the
    // dictionary.
    Acad::ErrorStatus remove(const wchar_t* key);
    int numEntries() const;
    AcDbDictionaryIterator* newIterator() const;

private:
    friend class AcDbGroup;

    struct Entry
    {
        std::wstring key;
        AcDbObjectId id;
    };

    // A group made anonymous leaves its key for a fresh "*A<n>" one.
    std::wstring giveAnonymousKey(const AcDbObjectId& id);

    std::map<std::wstring, Entry> m_entries;
    int m_nextAnonymous = 1;
};
