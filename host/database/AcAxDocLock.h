#pragma once
#include "host/HostApi.h"
#include "host/rx/AcRx.h"

class AcDbDatabase;

// Locks the document of a database for the scope of the object.  Locks are
// re-entrant and work from any thread: the plug-in takes them on worker
// threads while the user-interface thread waits in a modal loop holding
// its own, so a lock that blocked would deadlock the command.
class HOST_API AcAxDocLock
{
public:
    // The working database's document.
    AcAxDocLock();
    explicit AcAxDocLock(AcDbDatabase* database);
    ~AcAxDocLock();
    AcAxDocLock(const AcAxDocLock&) = delete;
    AcAxDocLock& operator=(const AcAxDocLock&) = delete;

    // eOk when the lock is held; eNullPtr without a database; eLockViolation
    // while the host refuses locks.
    Acad::ErrorStatus lockStatus() const { return m_status; }

private:
    AcDbDatabase* m_database;
    Acad::ErrorStatus m_status;
};
