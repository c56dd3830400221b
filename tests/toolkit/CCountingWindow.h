#pragma once
// A toolkit window that counts what reaches it: reflected commands (answered
// with kReflectedResult, so a test can tell who answered), erases and paints.
#include <windows.h>

#include <olectl.h>

#include "toolkit/CWindowImplBase.h"

namespace tktest {

class CCountingWindow : public tk::CWindowImplBase
{
public:
    static constexpr LRESULT kReflectedResult = 31;

    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD) override
    {
        switch (message) {
        case OCM_COMMAND:
            ++reflectedCommands;
            result = kReflectedResult;
            return true;
        case WM_ERASEBKGND:
            ++erases;
            result = 1;
            return true;
        case WM_PAINT: {
            ++paints;
            PAINTSTRUCT paint{};
            BeginPaint(m_hwnd, &paint);
            EndPaint(m_hwnd, &paint);
            result = 0;
            return true;
        }
        default:
            return false;
        }
    }

    int reflectedCommands = 0;
    int erases = 0;
    int paints = 0;
};

}
