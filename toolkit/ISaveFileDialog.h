#pragma once
#include <windows.h>

#include <string>

namespace tk {

// Asks the user where to save a file.  Code that saves takes this
// interface, so that its tests answer with a fake instead of a modal
// window.
class ISaveFileDialog
{
public:
    virtual ~ISaveFileDialog() = default;

    // path comes in as the proposed name (a folder and name, or just a
    // name) and goes out as the chosen full path.  False when the user
    // cancelled or the dialog failed; path is then unchanged.
    virtual bool Show(HWND owner, std::wstring& path) = 0;
};

}
