/*
 * Finds the host's linker and command stack by name in its system registry and adds or removes the
 * plug-in's commands through them. A lookup that gives null skips its step without a message. Both
 * commands share one group, which UnregisterCommands removes whole, so another command added
 * through AddCommand needs no removal of its own.
 */
#include "core/CommandRegistration.h"

#include "core/ModuleInstance.h"
#include "core/OnAreaCommand.h"
#include "host/editor/AcEdCommandStack.h"
#include "host/rx/AcRxDictionary.h"
#include "host/rx/AcRxDynamicLinker.h"

const wchar_t* const kCommandGroup = L"KRVL_ZONIMAX";

namespace {

// Pick-first set and redraw.
constexpr int kCommandFlags = ACRX_CMD::kUsePickSet | ACRX_CMD::kRedraw;

AcRxDynamicLinker* LookUpLinker()
{
    // The entry may be missing or of another class, so its type is checked before the static_cast.
    AcRxObject* entry = acrxSysRegistry()->at(L"DynamicLinker");
    return entry != nullptr && entry->isKindOf(AcRxDynamicLinker::desc())
        ? static_cast<AcRxDynamicLinker*>(entry) : nullptr;
}

AcEdCommandStack* LookUpCommandStack()
{
    return AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
}

void AddCommand(const wchar_t* globalName, const wchar_t* localName)
{
    // g_moduleInstance is read at this moment, so it must be set before RegisterApplication runs.
    if (AcEdCommandStack* stack = LookUpCommandStack())
        stack->addCommand(kCommandGroup, globalName, localName, kCommandFlags, OnAreaCommand, nullptr, -1,
                          g_moduleInstance, nullptr);
}

}

void RegisterApplication(void* appPacket)
{
    // Unlocked so the host may unload the plug-in later; able to work with
    // several open documents.
    if (AcRxDynamicLinker* linker = LookUpLinker())
        linker->unlockApplication(appPacket);
    if (AcRxDynamicLinker* linker = LookUpLinker())
        linker->registerAppMDIAware(appPacket);
    AddCommand(L"_ZONIMAX", L"ZONIMAX");
    AddCommand(L"_ZOMX", L"ZOMX");
}

void UnregisterCommands()
{
    if (AcEdCommandStack* stack = LookUpCommandStack())
        stack->removeGroup(kCommandGroup);
}
