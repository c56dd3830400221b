#pragma once
#include <string>

namespace host {

// Opens a DXF drawing as the current document's drawing: it becomes the
// working database, the view fits its extents, and the selections of the
// drawing before are forgotten (their ids would dangle).  The reader's
// warnings go to the command line.  The drawing stays open until the next
// one replaces it or the program ends.
bool OpenDrawing(const std::wstring& path, std::wstring& error);

// Writes the current document's drawing as a DXF file, with whatever the
// commands added to it.
bool SaveDrawing(const std::wstring& path, std::wstring& error);

}
