#pragma once
#include <windows.h>

#include "toolkit/CWindowImplBase.h"

namespace host {

// The command line's input field (a subclassed edit control): Enter sends
// the line to the waiting prompt, Escape cancels it.
class CCommandInputEdit : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnGetDialogCode();
};

}
