#pragma once
// Writing a whole file so that a failure never leaves a part of it behind.
#include <string>

// Writes the bytes to a new temporary file in the target's folder, then
// renames it over the target: the target is either the old file, untouched,
// or the whole new one.  100 on success, otherwise the system error code of
// the step that failed (the temporary file is then removed).
int ReplaceFileContents(const std::wstring& path, const std::string& bytes);
