#pragma once
#include <windows.h>

#include <array>

#include "toolkit/IColorDialog.h"

namespace tk {

// The system's colour dialog.  The sixteen custom colours belong to the
// object: what the user defines in one run is offered again in the next,
// and the owner can save and restore them.
class CColorDialog : public IColorDialog
{
public:
    using CustomColours = std::array<COLORREF, 16>;

    CColorDialog();

    bool Show(HWND owner, COLORREF& colour) override;

    const CustomColours& GetCustomColours() const { return m_custom; }
    void SetCustomColours(const CustomColours& colours) { m_custom = colours; }

private:
    CustomColours m_custom;
};

}
