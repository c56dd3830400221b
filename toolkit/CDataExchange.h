#pragma once
#include <windows.h>

#include <string>

namespace tk {

// Moves values between a dialog's controls and variables.  One object runs
// one direction: kLoad puts the variables into the controls (from
// WM_INITDIALOG), kSave reads the controls back into the variables (before
// the dialog ends).  A value that cannot be read leaves its variable as it
// was, the exchange goes on with the other controls, and Failed()/FailedId()
// name the first control that did not read, so the dialog can put the focus
// there instead of ending.
class CDataExchange
{
public:
    enum Direction { kLoad, kSave };

    CDataExchange(HWND dialog, Direction direction) : m_dialog(dialog), m_direction(direction) {}

    bool Check(int id, bool& value);
    // 0 unchecked, 1 checked, 2 indeterminate (a three-state box).
    bool Check(int id, int& value);
    // The buttons firstId .. firstId + count - 1 form the group; the index
    // is the checked one, -1 when none is.
    bool Radio(int firstId, int count, int& index);
    bool Text(int id, std::wstring& value);
    // The whole text, surrounding blanks aside, must be the number.
    bool Int(int id, int& value);
    bool Double(int id, double& value);

    bool Failed() const { return m_failedId != 0; }
    int FailedId() const { return m_failedId; }

    // The parsers of Int and Double, for texts that come from elsewhere.
    static bool ParseInt(const std::wstring& text, int& value);
    static bool ParseDouble(const std::wstring& text, double& value);
    // A text that reads back as the same double, in the fewest of 15, 16
    // or 17 significant digits that does it.
    static std::wstring FormatDouble(double value);

private:
    HWND Control(int id);
    bool Fail(int id);

    HWND m_dialog;
    Direction m_direction;
    int m_failedId = 0;
};

}
