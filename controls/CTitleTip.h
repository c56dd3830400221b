#pragma once
#include <windows.h>

#include "toolkit/CWindowImplBase.h"

// The pop-up that shows the whole text of a cell the list cut short.  The
// lists of this system make it with the list and keep it hidden; it has
// its window and its look (themed or plain) ready.
class CTitleTip : public tk::CWindowImplBase
{
public:
    bool Create(HWND owner, bool themed);
    void Hide();
    bool IsThemed() const { return m_themed; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    bool m_themed = false;
};
