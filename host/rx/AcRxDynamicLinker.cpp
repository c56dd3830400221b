/*
 * Keeps the records of applications and sends their entry points the load and unload messages. The
 * address of a record serves as the application's packet: it is handed over with each message, and
 * the application gives it back to lock, unlock or register itself. Queries from outside go by
 * name instead. The load and unload callbacks at the end reach the linker through the system
 * registry.
 */
#include "host/rx/AcRxDynamicLinker.h"

#include "host/rx/AcRxDictionary.h"
#include "host/rx/RxNames.h"

HOST_RX_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)

namespace {

std::wstring FileNameOf(const std::wstring& path)
{
    // Both slash kinds are accepted: C:\apps\Tool.arx gives Tool.arx, and a path without a slash
    // is returned whole.
    std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

AcRxDynamicLinker* TheLinker()
{
    // Null when the registry holds no linker under this name; the callbacks below then do nothing.
    return AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
}

}

AcRxDynamicLinker::AcRxDynamicLinker() : m_apps(new std::list<host::AppRecord>)
{
}

AcRxDynamicLinker::~AcRxDynamicLinker()
{
    delete m_apps;
}

// An application is named by its full path or by its file name alone.
host::AppRecord* AcRxDynamicLinker::find(const wchar_t* appName) const
{
    if (appName == nullptr)
        return nullptr;
    const std::wstring name(appName);
    // The first match in list order wins, so two applications with the same file name can be told
    // apart only by full path.
    for (auto& app : *m_apps)
        if (host::SameNameIgnoringCase(app.path, name) || host::SameNameIgnoringCase(FileNameOf(app.path), name))
            return &app;
    return nullptr;
}

host::AppRecord* AcRxDynamicLinker::recordOfPacket(void* appPacket) const
{
    // The packet is only compared by address and not read, so an unknown or null pointer just
    // finds no record.
    for (auto& app : *m_apps)
        if (&app == appPacket)
            return &app;
    return nullptr;
}

bool AcRxDynamicLinker::unlockApplication(void* appPacket) const
{
    host::AppRecord* app = recordOfPacket(appPacket);
    if (app == nullptr)
        return false;
    app->locked = false;
    return true;
}

bool AcRxDynamicLinker::lockApplication(void* appPacket) const
{
    host::AppRecord* app = recordOfPacket(appPacket);
    if (app == nullptr)
        return false;
    app->locked = true;
    return true;
}

bool AcRxDynamicLinker::isApplicationLocked(const wchar_t* appName) const
{
    const host::AppRecord* app = find(appName);
    // An application that is not in the list counts as not locked.
    return app != nullptr && app->locked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appPacket) const
{
    host::AppRecord* app = recordOfPacket(appPacket);
    if (app == nullptr)
        return false;
    app->mdiAware = true;
    return true;
}

bool AcRxDynamicLinker::isAppMDIAware(const wchar_t* appName) const
{
    const host::AppRecord* app = find(appName);
    return app != nullptr && app->mdiAware;
}

bool AcRxDynamicLinker::isApplicationLoaded(const wchar_t* appName) const
{
    return find(appName) != nullptr;
}

void AcRxDynamicLinker::sendInitMessage(const wchar_t* path)
{
    host::AppRecord* app = find(path);
    if (app == nullptr || app->entryPoint == nullptr || app->initialised)
        return;
    // Set before the call, so that a repeated load notice, even one raised from inside the entry
    // point, does not send the message twice.
    app->initialised = true;
    app->entryPoint(AcRx::kInitAppMsg, app);
}

void AcRxDynamicLinker::sendUnloadMessage(const wchar_t* path)
{
    host::AppRecord* app = find(path);
    if (app == nullptr || app->entryPoint == nullptr || !app->initialised)
        return;
    // Cleared before the call for the same reason; afterwards the application can be initialised
    // again as long as its record stays in the list.
    app->initialised = false;
    app->entryPoint(AcRx::kUnloadAppMsg, app);
}

void onLoadArxApp(const OdString& modulePath)
{
    if (AcRxDynamicLinker* linker = TheLinker())
        linker->sendInitMessage(modulePath.c_str());
}

void onUnloadArxApp(const OdString& modulePath)
{
    if (AcRxDynamicLinker* linker = TheLinker())
        linker->sendUnloadMessage(modulePath.c_str());
}
