#include "core/OnAreaCommand.h"

#include <windows.h>

#include <memory>

#include "core/CAppState.h"
#include "core/CDataDialog.h"
#include "core/CEmptyRunWorkers.h"
#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/ModuleVersion.h"
#include "host/editor/acutPrintf.h"

namespace {

void PrintBanner(const CAppState& app)
{
    std::wstring version;
    GetModuleFileVersion(version);
    acutPrintf(L"\n%s v. %s started...", app.GetText(1050).c_str(), version.c_str());
    acutPrintf(L"\n%s", app.GetText(1057).c_str());
}

// The progress dialog over the run's workers (mode 100), then, unless it
// was cancelled, the pause after it.  Never throws, so that the end steps of
// the run follow on every path.
void RunProgressDialog()
{
    try {
        // No worker of the run exists yet: the flag of an earlier cancel
        // goes here, before the controller starts.
        RequestAbort(false);
        CEmptyRunWorkers workers;
        std::unique_ptr<CDataDialog> dialog(new CDataDialog(CDataDialogController::kSelectAndCompute, workers));
        // The host's main window, once the host has one, is the active
        // window while a command runs; without one the dialog has no owner.
        const INT_PTR result = dialog->DoModal(GetActiveWindow());
        if (result == -1)
            WriteDebugText("\nOnAreaCommand: the progress dialog could not be shown.");
        if (result != kKrvCancelled) {
            // The host redraws where the dialog was before the pick mode
            // takes the screen.
            Sleep(150);
        }
    } catch (...) {
        WriteDebugText("\nOnAreaCommand: the progress dialog failed.");
    }
}

}

void OnAreaCommand()
{
    // The application object lives exactly as long as the run, on every
    // path out of it.
    try {
        std::unique_ptr<CAppState> app(new CAppState());
        PrintBanner(*app);
        RunProgressDialog();
        // Every run saves, also one that selected nothing or was cancelled.
        app->SaveSettings(*g_settings);
        g_appState = nullptr;
    } catch (...) {
        g_appState = nullptr;
        WriteDebugText("\nOnAreaCommand: unexpected exception.");
    }
}
