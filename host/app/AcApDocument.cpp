/*
 * Answers a document's lock queries from the lock count of its database: the one set on it, else
 * the working database, looked up afresh on each call.
 */
#include "host/app/AcApDocument.h"

#include "host/database/AcDbDatabase.h"

AcApDocument::AcApDocument() : m_fileName(L"Drawing1.dwg"), m_inputPoints(this)
{
}

AcAp::DocLockMode AcApDocument::myLockMode() const
{
    return lockCount() > 0 ? AcAp::kWrite : AcAp::kNotLocked;
}

int AcApDocument::lockCount() const
{
    const AcDbDatabase* db = database();
    return db != nullptr ? db->documentLockCount() : 0;
}

AcDbDatabase* AcApDocument::database() const
{
    return m_database != nullptr ? m_database : acdbWorkingDatabase();
}
