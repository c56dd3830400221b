#pragma once
// The arguments of the messages a control map handles most, taken apart
// once, so that a handler is declared with what it uses:
//   case WM_SIZE: result = OnSize(SizeArguments(wParam, lParam)); ...
#include <windows.h>

namespace tk {

// A client point of a mouse message; signed, since a captured mouse can be
// left of or above the window.
inline POINT PointArgument(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

struct SizeArguments {
    SizeArguments(WPARAM wParam, LPARAM lParam)
        : type(static_cast<UINT>(wParam)), size{LOWORD(lParam), HIWORD(lParam)}
    {
    }
    UINT type;
    SIZE size;
};

struct NotifyArguments {
    NotifyArguments(WPARAM wParam, LPARAM lParam)
        : id(static_cast<int>(wParam)), header(reinterpret_cast<NMHDR*>(lParam)),
          code(header != nullptr ? static_cast<int>(header->code) : 0)
    {
    }
    int id;
    NMHDR* header;
    // Notification codes are negative numbers stored in an unsigned field.
    int code;
};

struct CommandArguments {
    CommandArguments(WPARAM wParam, LPARAM lParam)
        : code(HIWORD(wParam)), id(LOWORD(wParam)), control(reinterpret_cast<HWND>(lParam))
    {
    }
    UINT code;
    int id;
    // Null for a menu item or an accelerator.
    HWND control;
};

}
