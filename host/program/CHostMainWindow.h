#pragma once
#include <windows.h>

#include <string>

#include "host/program/CCommandLineWindow.h"
#include "host/program/CDrawingWindow.h"
#include "toolkit/CWindowImplBase.h"

namespace host {

// The host's main window: the drawing (the document window) above the
// command line.  Closing it quits the program: waiting prompts end as
// cancelled and the command loop stops.
class CHostMainWindow : public tk::CWindowImplBase
{
public:
    static const wchar_t kTitle[];
    static const wchar_t kDrawingTitle[];

    bool CreateFrame(int width, int height, bool show);
    void SetDocumentName(const std::wstring& name);

    CDrawingWindow& Drawing() { return m_drawing; }
    CCommandLineWindow& CommandLine() { return m_commandLine; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    tk::WindowClassInfo GetWndClassInfo() const override;

private:
    LRESULT OnSize(int width, int height);
    LRESULT OnClose();
    LRESULT OnSetFocus();

    CDrawingWindow m_drawing;
    CCommandLineWindow m_commandLine;
};

}
