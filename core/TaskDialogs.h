#pragma once
// Task dialogs with hyperlinks: notices, the About dialog, and the one
// hyperlink handler they share.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/any.hpp>

// A task dialog with one Close button, hyperlinks on and Escape allowed;
// captioned like the warning boxes.  An empty text is left out rather than
// shown empty.  icon is TD_WARNING_ICON or TD_INFORMATION_ICON.
void ShowTaskDialog(const std::wstring& instruction, const std::wstring& content, PCWSTR icon, HWND owner);
// Each argument is a text id (int), a text (std::wstring), or anything else
// for no text.  Shown with the information icon.
void ShowInfoTaskDialog(const boost::any& first, const boost::any& second, HWND owner);
// The About dialog: product, version, the website and feedback links and the
// rights notice.
void ShowAboutDialog(HWND owner);
// Its content: four lines, none after the last.
std::wstring AboutDialogContent();

// The callback of every task dialog.  A clicked link's href is
// "<action>*...*<target>"; action 101 opens the target with the shell, any
// other href is only traced.  Always S_OK.
HRESULT CALLBACK OnTaskDialogLink(HWND hwnd, UINT notification, WPARAM wParam, LPARAM lParam, LONG_PTR refData);

// Opens the target (a web address, a file) with the shell's "open" verb,
// maximised and without the shell's error boxes.  Always 100: what the shell
// says is not ours to report.
int ShellOpen(const std::wstring& target);

// The text of the id followed by one zero character, replacing the buffer's
// content (window titles the system wants as writable text).  Always 100.
int GetTextBuffer(int id, std::vector<wchar_t>& buffer);

// Seams for tests: what runs a task dialog (the program calls
// TaskDialogIndirect) and what the shell does with a target (under Wine a
// web address would start a browser).  Each returns the function it
// replaces; an empty function puts the program's own back.
using TaskDialogRunner = std::function<void(const TASKDIALOGCONFIG&)>;
TaskDialogRunner SetTaskDialogRunner(TaskDialogRunner runner);
using ShellOpener = std::function<void(const std::wstring& target)>;
ShellOpener SetShellOpener(ShellOpener opener);
