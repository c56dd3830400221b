#pragma once
#include <windows.h>

#include <vector>

namespace tk {

// Keeps a dialog's controls laid out as the dialog is resized: every listed
// control moves and grows by the change of the client size since the dialog
// was made, as its flags say.  The window size at that moment becomes the
// smallest size the user can drag it to, and an optional size grip sits in
// the bottom-right corner.
class CDialogResize
{
public:
    enum Flags : unsigned {
        kMoveX = 1,
        kMoveY = 2,
        kSizeX = 4,
        kSizeY = 8,
    };

    void AddControl(int id, unsigned flags);
    // From WM_INITDIALOG, after the controls are listed: records where every
    // control is.  A dialog with a minimum tracking size needs WS_THICKFRAME
    // for the system to ask for it.
    void Init(HWND dialog, bool sizeGrip, bool minimumTrackSize = true);
    // From WM_SIZE.
    void OnSize();
    // From WM_GETMINMAXINFO.
    void OnGetMinMaxInfo(MINMAXINFO* info) const;

private:
    struct Item {
        int id;
        unsigned flags;
        RECT original;
    };

    RECT GripRect(int width, int height) const;
    void InvalidateBackground() const;

    HWND m_dialog = nullptr;
    HWND m_grip = nullptr;
    SIZE m_initialClient{0, 0};
    SIZE m_minimumTrack{0, 0};
    bool m_hasMinimumTrack = false;
    std::vector<Item> m_items;
};

}
