// What the host calls in the plug-in: DllMain, the entry point and the
// module object.  No exception may leave any of them: the host is built with
// another compiler, and 32-bit unwinding does not cross module boundaries.
#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>

#include <new>

#include "core/CDrxModule.h"
#include "core/CommandRegistration.h"
#include "core/DebugOutput.h"
#include "core/ModuleInstance.h"
#include "host/rx/AcRx.h"
#include "toolkit/CModule.h"

namespace {
ULONG_PTR g_gdiplusToken = 0;

void OnProcessAttach(HINSTANCE instance)
{
    // Warms up the window procedure machinery before any window exists.
    DefWindowProcW(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    tk::CModule::Instance().Init(instance);
    g_moduleInstance = instance;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr) != Gdiplus::Ok) {
        g_gdiplusToken = 0;
        WriteDebugText("\nGDI+ did not start.");
    }
}

void OnProcessDetach(bool processExiting)
{
    // At process exit the other threads are gone and GDI+ may already be
    // torn down; Windows forbids shutting it down from here then.
    if (!processExiting && g_gdiplusToken != 0)
        Gdiplus::GdiplusShutdown(g_gdiplusToken);
    g_gdiplusToken = 0;
    tk::CModule::Instance().Term();
}
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    try {
        if (reason == DLL_PROCESS_ATTACH)
            OnProcessAttach(instance);
        else if (reason == DLL_PROCESS_DETACH)
            OnProcessDetach(reserved != nullptr);
    } catch (...) {
        WriteDebugText("\nDllMain: unexpected exception.");
    }
    return TRUE;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appPacket)
{
    try {
        if (message == AcRx::kInitAppMsg)
            RegisterApplication(appPacket);
        else if (message == AcRx::kUnloadAppMsg)
            UnregisterCommands();
    } catch (...) {
        WriteDebugText("\nacrxEntryPoint: unexpected exception.");
    }
    return AcRx::kRetOK;
}

extern "C" OdRxModule* odrxCreateModuleObject(void** instanceLocation)
{
    try {
        if (CDrxModule::s_instance != nullptr)
            return CDrxModule::s_instance;
        if (instanceLocation == nullptr)
            return nullptr;
        void* block = odrxAlloc(sizeof(CDrxModule));
        if (block == nullptr) {
            // Out of memory.  An installed new-handler gets its one chance to
            // free something; the host is told "no object" either way, since
            // a bad_alloc must not leave the module.
            if (std::new_handler handler = std::get_new_handler())
                handler();
            WriteDebugText("\nodrxCreateModuleObject: out of memory.");
            return nullptr;
        }
        CDrxModule::s_instance = new (block) CDrxModule(static_cast<HINSTANCE>(*instanceLocation));
        *instanceLocation = nullptr;
        return CDrxModule::s_instance;
    } catch (...) {
        WriteDebugText("\nodrxCreateModuleObject: unexpected exception.");
        return nullptr;
    }
}
