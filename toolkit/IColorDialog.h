#pragma once
#include <windows.h>

namespace tk {

// Asks the user for a colour.  Code that picks colours takes this
// interface, so that its tests answer with a fake instead of a modal
// window.
class IColorDialog
{
public:
    virtual ~IColorDialog() = default;

    // colour comes in as the current one and goes out as the chosen one.
    // False when the user cancelled or the dialog failed; colour is then
    // unchanged.
    virtual bool Show(HWND owner, COLORREF& colour) = 0;
};

}
