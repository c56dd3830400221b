/*
 * Steps through the copied entries by position; past the end the accessors give an empty name and
 * a null id, and next stays where it is.
 */
#include "host/database/AcDbDictionaryIterator.h"

AcDbDictionaryIterator::AcDbDictionaryIterator(std::vector<std::pair<std::wstring, AcDbObjectId>> entries)
    : m_entries(std::move(entries))
{
}

bool AcDbDictionaryIterator::next()
{
    if (!done())
        ++m_position;
    return !done();
}

// The pointer is into the iterator's own copy and dies with it.
const wchar_t* AcDbDictionaryIterator::name() const
{
    return done() ? L"" : m_entries[m_position].first.c_str();
}

AcDbObjectId AcDbDictionaryIterator::objectId() const
{
    return done() ? AcDbObjectId() : m_entries[m_position].second;
}
