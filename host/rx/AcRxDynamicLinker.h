#pragma once
#include <list>
#include <string>

#include "host/HostApi.h"
#include "host/oda/OdString.h"
#include "host/rx/AcRx.h"
#include "host/rx/AcRxObject.h"

class OdRxModule;

namespace host {
// What the dynamic linker knows of one loaded application.  The address of
// the record is the application packet that its entry point receives.
struct AppRecord {
    std::wstring path;
    void* module = nullptr;
    OdRxModule* moduleObject = nullptr;
    AcRxEntryPointFn entryPoint = nullptr;
    bool locked = true;
    bool mdiAware = false;
    bool initialised = false;
};
}

// Loads and unloads applications and keeps their lock and document-mode
// state.  An application is locked when it is loaded: it cannot be unloaded
// until it unlocks itself with its packet.
class HOST_API AcRxDynamicLinker : public AcRxObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcRxDynamicLinker);

    AcRxDynamicLinker();
    ~AcRxDynamicLinker() override;

    bool unlockApplication(void* appPacket) const;
    bool lockApplication(void* appPacket) const;
    bool isApplicationLocked(const wchar_t* appName) const;
    bool registerAppMDIAware(void* appPacket) const;
    bool isAppMDIAware(const wchar_t* appName) const;
    bool isApplicationLoaded(const wchar_t* appName) const;

#if defined(_WIN32)
    // Loads a plug-in as the host does: its API version must be this host's,
    // then its module object is made and its load operation leads to the
    // entry point with the init message.  Failures are reported on the
    // command line when printIt is set.
    bool loadModule(const wchar_t* fileName, bool printIt);
    bool unloadModule(const wchar_t* fileName, bool printIt);
    // Sends the unload message to every application, locked or not, and
    // frees them: the host is closing.
    void unloadAll();
#endif

    // Called through onLoadArxApp / onUnloadArxApp by a module object.
    void sendInitMessage(const wchar_t* path);
    void sendUnloadMessage(const wchar_t* path);

private:
    host::AppRecord* find(const wchar_t* appName) const;
    host::AppRecord* recordOfPacket(void* appPacket) const;

    std::list<host::AppRecord>* m_apps;
};

// The host functions a module object's load and unload operations call with
// the module's full file path.
HOST_API void onLoadArxApp(const OdString& modulePath);
HOST_API void onUnloadArxApp(const OdString& modulePath);
