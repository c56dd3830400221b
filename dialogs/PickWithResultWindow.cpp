#include "core/DebugOutput.h"
#include "dialogs/CCulcDialog.h"
#include "picking/PickInternalPoints.h"

int PickInternalPoints(CDivData& context)
{
    try {
        CCulcDialog resultWindow;
        return PickInternalPoints(context, resultWindow);
    } catch (...) {
        WriteDebugText("\nPickInternalPoints: the result window failed.");
        return 100;
    }
}
