/*
 * Declares a cursor over a copied list of keys and ids, which starts on the first entry, so a loop
 * tests done before it reads and calls next afterwards.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbObjectId.h"

// Walks a dictionary's entries in key order, as they were when the iterator
// was made.
class HOST_API AcDbDictionaryIterator
{
public:
    explicit AcDbDictionaryIterator(std::vector<std::pair<std::wstring, AcDbObjectId>> entries);

    bool done() const { return m_position >= m_entries.size(); }
    bool next();
    const wchar_t* name() const;
    AcDbObjectId objectId() const;
    template <typename T>
    Acad::ErrorStatus getObject(T*& object, AcDb::OpenMode mode) const
    {
        // An object erased after the copy was made is still listed, but opening it here gives
        // eWasErased. On success the caller has to close the object.
        object = nullptr;
        return done() ? Acad::eInvalidIndex : acdbOpenObject(object, objectId(), mode);
    }

private:
    std::vector<std::pair<std::wstring, AcDbObjectId>> m_entries;
    std::size_t m_position = 0;
};
