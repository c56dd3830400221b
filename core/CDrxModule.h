#pragma once
#include <windows.h>

#include "host/oda/OdRxWin32Module.h"

// The plug-in's one module object.  The host makes it through
// odrxCreateModuleObject, calls its load operation after accepting the
// module and its unload operation before letting it go, and ends it with
// deleteModuleObject.
class CDrxModule : public OdRxWin32Module<CDrxModule>
{
public:
    explicit CDrxModule(HINSTANCE instance) : OdRxWin32Module<CDrxModule>(instance) {}

    // The kept module object, or null before the first odrxCreateModuleObject
    // and after deleteModuleObject.
    static CDrxModule* s_instance;

    void deleteModuleObject() override;
    void initApp() override { OnLoad(); }
    void uninitApp() override { OnUnload(); }
    OdString moduleName() const override { return GetModulePath(); }

    void OnLoad();
    void OnUnload();
    OdString GetModulePath() const;
};
