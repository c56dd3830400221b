#pragma once
#include "host/oda/OdRxObject.h"
#include "host/oda/OdString.h"

// A loaded module as the runtime sees it.  The host calls initApp after it
// has accepted the module and uninitApp before it unloads it; the module
// hands both on to the host's application loader with its file path.
class HOST_API OdRxModule : public OdRxObject
{
public:
    static OdRxClass* desc();
    OdRxClass* isA() const override;

    // The module's instance handle.
    virtual void* sysData() = 0;
    // Ends the module object's life; the host calls it once, at unload.
    virtual void deleteModuleObject() = 0;
    virtual void initApp() = 0;
    virtual void uninitApp() = 0;
    virtual OdString moduleName() const = 0;
};

// The module object a plug-in exports: odrxCreateModuleObject receives the
// location of the module's instance handle.
extern "C" {
typedef OdRxModule* (*OdRxCreateModuleObjectFn)(void** instanceLocation);
typedef int (*OdRxGetApiVersionFn)(int* major, int* minor, int* patch, int* build);
}
