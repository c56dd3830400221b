#pragma once
// What an exported text file holds on disk.
#include <string>

// The text in UTF-8 without a byte-order mark, each line feed written as
// CR LF as a file in text mode has it.
std::string TextFileBytes(const std::wstring& text);
