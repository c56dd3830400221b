#pragma once
#include <windows.h>

#include <mutex>
#include <string>

#include "host/program/CCommandInputEdit.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/CWindowImplBase.h"

namespace host {

// The command line: the history of everything printed, the prompt that is
// waiting, and the input field.  Text may be printed from any thread; it is
// collected here and shown by the window's own thread.
class CCommandLineWindow : public tk::CWindowImplBase
{
public:
    static constexpr int kPreferredHeight = 150;

    // Takes printed text (any thread).
    void Append(const std::wstring& text);
    HWND InputWindow() const { return m_input.Hwnd(); }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    LRESULT OnCreate();
    LRESULT OnSize(int width, int height);
    // The width of the prompt shown, in its font.
    int PromptTextWidth() const;
    LRESULT OnShowPending();
    LRESULT OnTimer();
    LRESULT OnSetFocus();

    std::mutex m_mutex;
    std::wstring m_pending;
    bool m_posted = false;
    HWND m_history = nullptr;
    HWND m_prompt = nullptr;
    std::wstring m_promptShown;
    CCommandInputEdit m_input;
    tk::CFont m_font;
};

}
