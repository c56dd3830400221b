#pragma once
#include <string>

// Appends the plug-in module's file version (the "FileVersion" string of its
// version resource) to the text; appends nothing when the module has none.
void GetModuleFileVersion(std::wstring& text);
