#pragma once
#include "host/HostApi.h"

class AcDbDatabase;

// Services of the host application that a plug-in may ask for.
class HOST_API AcDbHostApplicationServices
{
public:
    // The Windows locale id of the product's user interface (1033 English,
    // 1049 Russian, ...).
    int getProductLocaleId() const { return m_localeId; }
    // Host side: the host program sets it from its language option.
    void setProductLocaleId(int localeId) { m_localeId = localeId; }

    // The database commands work on: the current document's drawing
    // (acdbWorkingDatabase).
    AcDbDatabase* workingDatabase() const;

private:
    int m_localeId = 1033;
};

HOST_API AcDbHostApplicationServices* acdbHostApplicationServices();
