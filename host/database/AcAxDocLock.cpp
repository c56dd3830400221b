/*
 * Holds one database lock for the object's lifetime; a non-null m_database after construction
 * means there is a lock to release.
 */
#include "host/database/AcAxDocLock.h"

#include "host/database/AcDbDatabase.h"

AcAxDocLock::AcAxDocLock() : AcAxDocLock(acdbWorkingDatabase())
{
}

AcAxDocLock::AcAxDocLock(AcDbDatabase* database) : m_database(database), m_status(Acad::eNullPtr)
{
    // The status stays at the eNullPtr set above.
    if (m_database == nullptr)
        return;
    if (m_database->lockDocument()) {
        m_status = Acad::eOk;
    } else {
        // Nothing taken, nothing to give back.
        m_database = nullptr;
        m_status = Acad::eLockViolation;
    }
}

AcAxDocLock::~AcAxDocLock()
{
    if (m_database != nullptr)
        m_database->unlockDocument();
}
