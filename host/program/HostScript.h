#pragma once
#include <string>

// One line of a host script or of the console: a command name, or one of the
// host's own commands (APPLOAD path, APPUNLOAD name, QUIT, SELECT, which
// makes the pick-first selection, and ID, which prints a point given).
// Blank lines and lines starting with ';' do nothing.
struct HostLineResult {
    bool quit = false;
    bool failed = false;
};

HostLineResult RunHostLine(const std::wstring& line);
