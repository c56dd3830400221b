// The host's process-wide services, built on first use and kept until the
// process ends.
#include "host/app/AcDbHostApplicationServices.h"
#include "host/editor/AcEdCommandStack.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"

AcDbHostApplicationServices* acdbHostApplicationServices()
{
    static AcDbHostApplicationServices s_services;
    return &s_services;
}

AcRxDictionary* acrxSysRegistry()
{
    // The two services the plug-in looks up are there from the start.
    static AcRxDictionary* s_registry = [] {
        auto* registry = new AcRxDictionary;
        registry->atPut(L"DynamicLinker", new AcRxDynamicLinker);
        registry->atPut(L"ACAD_REGISTERED_COMMANDS", new AcEdCommandStack);
        return registry;
    }();
    return s_registry;
}
