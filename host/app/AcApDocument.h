#pragma once
#include <string>

#include "host/HostApi.h"
#include "host/editor/AcEdInputPointManager.h"

class AcDbDatabase;

namespace AcAp {
enum DocLockMode {
    kNone = 0x00,
    kAutoWrite = 0x01,
    kNotLocked = 0x02,
    kWrite = 0x04,
    kProtectedAutoWrite = 0x14,
    kRead = 0x20,
    kXWrite = 0x40,
};
}

// One open drawing: its database, its file and its input point manager.
// Its lock count is its database's (AcAxDocLock locks through the database
// as well).
class HOST_API AcApDocument
{
public:
    AcApDocument();
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;

    // The drawing the program opened for it, else the working database.
    AcDbDatabase* database() const;
    const wchar_t* fileName() const { return m_fileName.c_str(); }
    AcEdInputPointManager* inputPointManager() { return &m_inputPoints; }

    // kWrite while any lock is held, kNotLocked otherwise.
    AcAp::DocLockMode myLockMode() const;
    int lockCount() const;

    // Host side.
    void setDatabase(AcDbDatabase* database) { m_database = database; }
    void setFileName(const std::wstring& fileName) { m_fileName = fileName; }

private:
    AcDbDatabase* m_database = nullptr;
    std::wstring m_fileName;
    AcEdInputPointManager m_inputPoints;
};
