/*
 * Runs the system colour chooser, starting from the caller's colour. The caller's variable changes
 * only when the user confirms; cancelling and failing both return false.
 */
#include "toolkit/CColorDialog.h"

#include <commdlg.h>

#include "toolkit/CWindowImplRoot.h"

namespace tk {

CColorDialog::CColorDialog()
{
    // White slots, as the system shows unused custom colours.
    m_custom.fill(RGB(255, 255, 255));
}

bool CColorDialog::Show(HWND owner, COLORREF& colour)
{
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.rgbResult = colour;
    dialog.lpCustColors = m_custom.data();
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorW(&dialog)) {
        // The extended error is zero when the user just cancelled, so only real failures are
        // logged.
        if (CommDlgExtendedError() != 0)
            LogFailure("\ntk: ChooseColorW failed");
        return false;
    }
    colour = dialog.rgbResult;
    return true;
}

}
