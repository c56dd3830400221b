// Loading and unloading plug-in modules (Windows only).
#include "host/rx/AcRxDynamicLinker.h"

#include <windows.h>

#include <vector>

#include "host/app/HostVersion.h"
#include "host/editor/acutPrintf.h"
#include "host/oda/OdRxModule.h"

namespace {

// GetFullPathNameW returns the length without the terminator on success, the needed size with the
// terminator when the buffer is too small, and zero on failure. A result equal to or above the
// buffer size therefore means nothing usable was written yet.
std::wstring FullPathOf(const wchar_t* fileName)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = GetFullPathNameW(fileName, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    // A path of 259 characters fits the first buffer of 260; one of 260 characters makes the call
    // return 261, and the second call gets 262.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFullPathNameW(fileName, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    }
    // A name that cannot be resolved is handed back as it came, so the load itself reports the
    // failure.
    return length != 0 ? std::wstring(buffer.data(), length) : std::wstring(fileName);
}

// Null when the module does not export the name; the caller has to test before calling.
template <class Fn>
Fn ProcOf(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}

bool AcRxDynamicLinker::loadModule(const wchar_t* fileName, bool printIt)
{
    if (fileName == nullptr || *fileName == L'\0')
        return false;
    const std::wstring path = FullPathOf(fileName);
    // LoadLibraryW on a module already mapped would only raise its reference count, so a duplicate
    // is turned away before that call.
    if (find(path.c_str()) != nullptr) {
        if (printIt)
            acutPrintf(L"\n%ls is already loaded.", path.c_str());
        return false;
    }

    // The module's own start-up code runs here, before its version is known, because its exports
    // can be looked up only once it is mapped.
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr) {
        if (printIt)
            acutPrintf(L"\nUnable to load %ls: error %lu.", path.c_str(), GetLastError());
        return false;
    }
    // Frees the library, so no record may still hold its handle when this is called.
    auto refuse = [&](const std::wstring& why) {
        if (printIt)
            acutPrintf(L"\n%ls was not loaded: %ls", path.c_str(), why.c_str());
        FreeLibrary(module);
        return false;
    };

    auto getApiVersion = ProcOf<OdRxGetApiVersionFn>(module, "acrxGetApiVersion");
    auto createModuleObject = ProcOf<OdRxCreateModuleObjectFn>(module, "odrxCreateModuleObject");
    auto entryPoint = ProcOf<AcRxEntryPointFn>(module, "acrxEntryPoint");
    if (getApiVersion == nullptr || createModuleObject == nullptr || entryPoint == nullptr)
        return refuse(L"it is not an application of this host.");

    const host::ApiVersion mine = host::GetApiVersion();
    host::ApiVersion theirs{};
    // A non-zero result refuses the module like a differing version does; numbers it did not fill
    // in are reported as 0.
    if (getApiVersion(&theirs.major, &theirs.minor, &theirs.patch, &theirs.build) != 0 || !(theirs == mine)) {
        wchar_t why[160];
        // The fixed text takes 48 characters and eight numbers at most 11 each, 136 in all, so 160
        // leaves room for the terminator.
        swprintf(why, sizeof why / sizeof why[0],
                 L"it was built for host API %d.%d.%d.%d, this host is %d.%d.%d.%d.",
                 theirs.major, theirs.minor, theirs.patch, theirs.build,
                 mine.major, mine.minor, mine.patch, mine.build);
        return refuse(why);
    }

    // The record must exist before the module object's load operation runs:
    // that operation comes back through onLoadArxApp with the path.
    m_apps->push_back(host::AppRecord{});
    // A std::list never moves its elements, so this reference, and the packet address made from
    // it, hold until the record is removed.
    host::AppRecord& app = m_apps->back();
    app.path = path;
    app.module = module;
    app.entryPoint = entryPoint;

    void* instanceLocation = module;
    app.moduleObject = createModuleObject(&instanceLocation);
    if (app.moduleObject == nullptr) {
        // The record goes first, as refuse frees the module it points to; app must not be used
        // after this.
        m_apps->pop_back();
        return refuse(L"it made no module object.");
    }
    app.moduleObject->initApp();
    if (printIt)
        acutPrintf(L"\n%ls loaded.", path.c_str());
    return true;
}

bool AcRxDynamicLinker::unloadModule(const wchar_t* fileName, bool printIt)
{
    host::AppRecord* app = find(fileName);
    if (app == nullptr) {
        if (printIt)
            acutPrintf(L"\n%ls is not loaded.", fileName != nullptr ? fileName : L"");
        return false;
    }
    if (app->locked) {
        if (printIt)
            acutPrintf(L"\n%ls is locked and cannot be unloaded.", app->path.c_str());
        return false;
    }
    // Copied because the record is gone by the time the last message is printed.
    const std::wstring path = app->path;
    app->moduleObject->uninitApp();
    app->moduleObject->deleteModuleObject();
    // The module object's code lives in the library, so it is shut down and deleted before the
    // library is freed.
    FreeLibrary(static_cast<HMODULE>(app->module));
    // Compares addresses, so exactly this record is removed.
    m_apps->remove_if([app](const host::AppRecord& r) { return &r == app; });
    if (printIt)
        acutPrintf(L"\n%ls unloaded.", path.c_str());
    return true;
}

// Goes from the last loaded to the first. The loop ends because each call takes one record off the
// list, which relies on find matching a record by its own stored path.
void AcRxDynamicLinker::unloadAll()
{
    while (!m_apps->empty()) {
        host::AppRecord& app = m_apps->back();
        app.locked = false;
        // The name passed in belongs to the record being removed; unloadModule does not read it
        // again once the record is found.
        unloadModule(app.path.c_str(), false);
    }
}
