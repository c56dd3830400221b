#pragma once
#include <windows.h>
#include <uxtheme.h>

namespace tk {

// Visual styles, reached through uxtheme.dll loaded at run time: a system
// without it (or with styles off) simply draws classic.  One process-wide
// instance; the library stays loaded until the module goes.
class CVisualStyles
{
public:
    static CVisualStyles& Instance();

    // The library is there and the application is themed.
    bool IsAvailable() const;
    HTHEME OpenThemeData(HWND hwnd, const wchar_t* classList) const;
    void CloseThemeData(HTHEME theme) const;
    bool DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect, const RECT* clip) const;
    bool GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF& colour) const;
    bool DrawThemeText(HTHEME theme, HDC dc, int part, int state, const wchar_t* text, int length, DWORD format,
                       const RECT& rect) const;
    // The part's size as the style draws it (TS_TRUE) or at its smallest.
    bool GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* bounds, THEMESIZE which,
                          SIZE& size) const;
    // Where the content of a part drawn on the rectangle goes.
    bool GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT& bounds,
                                       RECT& content) const;
    bool IsThemePartDefined(HTHEME theme, int part, int state) const;

private:
    CVisualStyles();

    using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
    using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
    using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    using GetThemeColorFn = HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*);
    using IsAppThemedFn = BOOL(WINAPI*)();
    using DrawThemeTextFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
    using GetThemePartSizeFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
    using GetThemeBackgroundContentRectFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, RECT*);
    using IsThemePartDefinedFn = BOOL(WINAPI*)(HTHEME, int, int);

    HMODULE m_library = nullptr;
    OpenThemeDataFn m_open = nullptr;
    CloseThemeDataFn m_close = nullptr;
    DrawThemeBackgroundFn m_drawBackground = nullptr;
    GetThemeColorFn m_getColour = nullptr;
    IsAppThemedFn m_isAppThemed = nullptr;
    DrawThemeTextFn m_drawText = nullptr;
    GetThemePartSizeFn m_partSize = nullptr;
    GetThemeBackgroundContentRectFn m_contentRect = nullptr;
    IsThemePartDefinedFn m_partDefined = nullptr;
};

// The owner of one theme handle; empty when styles are not available.
class CTheme
{
public:
    CTheme() = default;
    CTheme(HWND hwnd, const wchar_t* classList) { Open(hwnd, classList); }
    ~CTheme() { Close(); }
    CTheme(const CTheme&) = delete;
    CTheme& operator=(const CTheme&) = delete;

    // Reopens after WM_THEMECHANGED.
    bool Open(HWND hwnd, const wchar_t* classList);
    void Close();
    HTHEME Get() const { return m_theme; }
    explicit operator bool() const { return m_theme != nullptr; }

private:
    HTHEME m_theme = nullptr;
};

}
