#pragma once
#include <windows.h>

#include "toolkit/CGdiPlusBitmap.h"

// One frame of the progress animation: a PNG resource of type "PNG_DATA".
class GResource : public tk::CGdiPlusBitmap
{
public:
    // False when any step fails; the frame then draws nothing.
    bool LoadPng(UINT id, HINSTANCE instance);
};
