/*
 * Forwards a message to the container's map under the stored map id, ignoring the id passed in;
 * without a container the message counts as unhandled.
 */
#include "toolkit/CContainedWindow.h"

namespace tk {

bool CContainedWindow::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT& result, DWORD)
{
    return m_container != nullptr
        && m_container->DispatchMessageToMap(hwnd, message, wParam, lParam, result, m_mapId);
}

}
