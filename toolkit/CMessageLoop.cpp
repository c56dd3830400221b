/*
 * Pumps a thread's messages, offering each one to the registered windows before the normal
 * dispatch. Registrations share one list in which a null table marks a dialog; PreTranslateMessage
 * walks it twice, tables and then dialogs, each time in order of registration. Run ends on WM_QUIT
 * or when GetMessageW fails.
 */
#include "toolkit/CMessageLoop.h"

#include <algorithm>

#include "toolkit/CAccelerator.h"
#include "toolkit/CWindowImplRoot.h"

namespace tk {
namespace {

bool IsInside(HWND window, HWND target)
{
    return target == window || IsChild(window, target) != FALSE;
}

}

void CMessageLoop::AddAccelerator(HWND window, const CAccelerator* table)
{
    m_entries.push_back(Entry{window, table});
}

void CMessageLoop::AddDialog(HWND dialog)
{
    m_entries.push_back(Entry{dialog, nullptr});
}

void CMessageLoop::Remove(HWND window)
{
    // Drops every entry of the window, table and dialog alike; a window that was not registered
    // changes nothing.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [window](const Entry& entry) { return entry.window == window; }),
                    m_entries.end());
}

bool CMessageLoop::PreTranslateMessage(MSG& message) const
{
    // A message posted to the thread has no window to match against the entries.
    if (message.hwnd == nullptr)
        return false;
    // Accelerators first: a dialog would otherwise take Enter and Escape of
    // a table for its default buttons.
    for (const Entry& entry : m_entries)
        if (entry.table != nullptr && IsInside(entry.window, message.hwnd) && entry.table->Translate(entry.window, message))
            return true;
    for (const Entry& entry : m_entries)
        if (entry.table == nullptr && IsInside(entry.window, message.hwnd) && IsDialogMessageW(entry.window, &message))
            return true;
    return false;
}

int CMessageLoop::Run() const
{
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        // The error value is nonzero, so testing only for zero would go on to handle a message
        // that was never filled in.
        if (got == -1) {
            LogFailure("\ntk: GetMessageW failed");
            return -1;
        }
        if (PreTranslateMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}
