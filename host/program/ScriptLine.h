#pragma once
#include <string>
#include <vector>

namespace host {

// One line of a host script.  A plain line is what a user types at the
// command line (an empty line is Enter); a line starting with a dot is a
// directive of the script runner, its words split at blanks, with double
// quotes around a word that holds blanks; a line starting with ';' is a
// comment.
struct ScriptLine {
    enum class Kind { Input, Directive, Comment };

    Kind kind = Kind::Input;
    int number = 0;           // 1-based line number in the file
    std::wstring text;        // the line as written (without its line end)
    std::wstring name;        // directive name without the dot, lower case
    std::vector<std::wstring> args;
    bool valid = true;        // false for an unterminated quote
};

ScriptLine ParseScriptLine(const std::wstring& text, int number);
// The lines of a script file's text (UTF-8 already decoded), CR LF or LF.
std::vector<ScriptLine> ParseScript(const std::wstring& text);

// "x,y" or "x,y,z" as a script writes drawing points (world coordinates,
// no blanks).
bool ParseScriptPoint(const std::wstring& text, double point[3]);

}
