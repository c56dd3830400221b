#include "core/OnAreaCommand.h"

#include <windows.h>

#include <memory>

#include "core/CAppState.h"
#include "core/CDataDialog.h"
#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/ModuleVersion.h"
#include "host/editor/acedSSGet.h"
#include "host/editor/acutPrintf.h"
#include "picking/CDivData.h"
#include "picking/CRunWorkers.h"
#include "picking/EntityCollection.h"
#include "picking/PickInternalPoints.h"
#include "picking/SelectObjects.h"

namespace {

void PrintBanner(const CAppState& app)
{
    std::wstring version;
    GetModuleFileVersion(version);
    acutPrintf(L"\n%s v. %s started...", app.GetText(1050).c_str(), version.c_str());
    acutPrintf(L"\n%s", app.GetText(1057).c_str());
}

// The progress dialog over the run's workers (mode 100): the selection
// step, then the boundary run.  Returns the dialog's modal result; never
// throws, so that the end steps of the run follow on every path.
INT_PTR RunProgressDialog(CDivData& context)
{
    try {
        CRunWorkers workers(context);
        std::unique_ptr<CDataDialog> dialog(new CDataDialog(CDataDialogController::kSelectAndCompute, workers));
        // The host's main window, once the host has one, is the active
        // window while a command runs; without one the dialog has no owner.
        const INT_PTR result = dialog->DoModal(GetActiveWindow());
        if (result == -1)
            WriteDebugText("\nOnAreaCommand: the progress dialog could not be shown.");
        // The workers have ended and the result tells of a cancel; a flag
        // left set would end every engine call of the pick mode at once.
        RequestAbort(false);
        return result;
    } catch (...) {
        WriteDebugText("\nOnAreaCommand: the progress dialog failed.");
        return kKrvCancelled;
    }
}

bool HasPickFirstObjects(const CDivData& context)
{
    Adesk_Int32 length = 0;
    return acedSSLength(context.m_PickFirstSet, &length) == RTNORM && length > 0;
}

// The selection, the computation, and what the user does with the regions.
void RunCommand(CDivData& context, const CAppState&)
{
    if (!HasPickFirstObjects(context) && SelectObjects(context) != kKrvDone)
        return;
    const INT_PTR result = RunProgressDialog(context);
    if (result == kKrvCancelled)
        return;
    // The host redraws where the dialog was before the regions take the
    // screen.
    Sleep(150);
    if (g_runStatus != 2)
        return;
    PickInternalPoints(context);
}

}

void OnAreaCommand()
{
    // The application object lives exactly as long as the run, on every
    // path out of it.
    try {
        std::unique_ptr<CAppState> app(new CAppState());
        PrintBanner(*app);
        {
            std::unique_ptr<CDivData> context(new CDivData());
            try {
                RunCommand(*context, *app);
            } catch (...) {
                // The end steps follow whatever went wrong in the run.
                WriteDebugText("\nOnAreaCommand: the run failed.");
            }
            acedSSSetFirst(nullptr, nullptr);
            // Every run saves, also one that selected nothing or was
            // cancelled.
            app->SaveSettings(*g_settings);
        }
        g_appState = nullptr;
    } catch (...) {
        g_appState = nullptr;
        WriteDebugText("\nOnAreaCommand: unexpected exception.");
    }
}
