/*
 * Clears the static pointer before the object frees itself, so s_instance never points at freed
 * memory, and hands the module's own file path to the host's load and unload calls.
 */
#include "core/CDrxModule.h"

#include "host/rx/AcRxDynamicLinker.h"

CDrxModule* CDrxModule::s_instance = nullptr;

void CDrxModule::deleteModuleObject()
{
    s_instance = nullptr;
    delete this;
}

void CDrxModule::OnLoad()
{
    onLoadArxApp(GetModulePath());
}

void CDrxModule::OnUnload()
{
    onUnloadArxApp(GetModulePath());
}

OdString CDrxModule::GetModulePath() const
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(static_cast<HINSTANCE>(const_cast<CDrxModule*>(this)->sysData()), path, MAX_PATH);
    return OdString(path);
}
