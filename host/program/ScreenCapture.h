#pragma once
#include <windows.h>

#include <string>

namespace host {

// Writes a bitmap as a PNG file (GDI+ must be running).
bool SaveBitmapPng(HBITMAP bitmap, const std::wstring& path);
// A copy of what the window shows (its whole area), as drawn now.
HBITMAP CaptureWindow(HWND window);
// What the screen shows where the window is: the windows over it (dialogs,
// popups) included, as the user sees it.
HBITMAP CaptureScreenOver(HWND window);

}
