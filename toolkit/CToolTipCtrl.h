#pragma once
#include <windows.h>
#include <commctrl.h>

namespace tk {

// The owner of one tooltip control ("tooltips_class32") owned by a window:
// destroyed with the object.  The owner relays its mouse messages, so that
// the control sees the hovering it reacts to.
class CToolTipCtrl
{
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl() { Destroy(); }
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

    bool Create(HWND owner);
    void Destroy();

    HWND Hwnd() const { return m_hwnd; }
    explicit operator bool() const { return m_hwnd != nullptr; }

    void SetMaxTipWidth(int width) const;
    void RelayEvent(HWND owner, UINT message, WPARAM wParam, LPARAM lParam) const;
    void Activate(bool active) const;
    // A tool covering a rectangle of the owner's client area, with its text.
    bool AddTool(UINT id, const RECT& rect, const wchar_t* text) const;
    void DelTool(UINT id) const;
    int GetToolCount() const;

private:
    HWND m_hwnd = nullptr;
    HWND m_owner = nullptr;
};

}
