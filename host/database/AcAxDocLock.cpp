/*
 * Pairs lockDocument in the constructor with unlockDocument in the destructor on the same
 * database; with a null database both are skipped.
 */
#include "host/database/AcAxDocLock.h"

#include "host/database/AcDbDatabase.h"

AcAxDocLock::AcAxDocLock() : AcAxDocLock(acdbWorkingDatabase())
{
}

AcAxDocLock::AcAxDocLock(AcDbDatabase* database)
    : m_database(database), m_status(database != nullptr ? Acad::eOk : Acad::eNullPtr)
{
    if (m_database != nullptr)
        m_database->lockDocument();
}

AcAxDocLock::~AcAxDocLock()
{
    if (m_database != nullptr)
        m_database->unlockDocument();
}
