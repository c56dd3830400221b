#include "toolkit/CVisualStyles.h"

namespace tk {
namespace {

template <typename Fn>
Fn Lookup(HMODULE library, const char* name)
{
    // The casts go through a generic function pointer: the exports are
    // looked up by name and their types are the documented ones.
    return library != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                              : nullptr;
}

}

CVisualStyles& CVisualStyles::Instance()
{
    static CVisualStyles s_styles;
    return s_styles;
}

CVisualStyles::CVisualStyles() : m_library(LoadLibraryW(L"uxtheme.dll"))
{
    m_open = Lookup<OpenThemeDataFn>(m_library, "OpenThemeData");
    m_close = Lookup<CloseThemeDataFn>(m_library, "CloseThemeData");
    m_drawBackground = Lookup<DrawThemeBackgroundFn>(m_library, "DrawThemeBackground");
    m_getColour = Lookup<GetThemeColorFn>(m_library, "GetThemeColor");
    m_isAppThemed = Lookup<IsAppThemedFn>(m_library, "IsAppThemed");
    m_drawText = Lookup<DrawThemeTextFn>(m_library, "DrawThemeText");
    m_partSize = Lookup<GetThemePartSizeFn>(m_library, "GetThemePartSize");
    m_contentRect = Lookup<GetThemeBackgroundContentRectFn>(m_library, "GetThemeBackgroundContentRect");
    m_partDefined = Lookup<IsThemePartDefinedFn>(m_library, "IsThemePartDefined");
}

bool CVisualStyles::IsAvailable() const
{
    // The colour function is not required here, since GetThemeColor checks for it itself.
    // IsAppThemed is asked on each call, so the answer follows the current setting.
    return m_open != nullptr && m_close != nullptr && m_drawBackground != nullptr && m_isAppThemed != nullptr
        && m_isAppThemed() != FALSE;
}

HTHEME CVisualStyles::OpenThemeData(HWND hwnd, const wchar_t* classList) const
{
    return IsAvailable() ? m_open(hwnd, classList) : nullptr;
}

void CVisualStyles::CloseThemeData(HTHEME theme) const
{
    // Does not ask IsAvailable: a handle opened earlier must still be released after themes are
    // switched off.
    if (theme != nullptr && m_close != nullptr)
        m_close(theme);
}

bool CVisualStyles::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect,
                                        const RECT* clip) const
{
    return theme != nullptr && m_drawBackground != nullptr
        && SUCCEEDED(m_drawBackground(theme, dc, part, state, &rect, clip));
}

bool CVisualStyles::GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF& colour) const
{
    return theme != nullptr && m_getColour != nullptr && SUCCEEDED(m_getColour(theme, part, state, property, &colour));
}

bool CVisualStyles::DrawThemeText(HTHEME theme, HDC dc, int part, int state, const wchar_t* text, int length,
                                  DWORD format, const RECT& rect) const
{
    return theme != nullptr && m_drawText != nullptr
        && SUCCEEDED(m_drawText(theme, dc, part, state, text, length, format, 0, &rect));
}

bool CVisualStyles::GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* bounds, THEMESIZE which,
                                     SIZE& size) const
{
    return theme != nullptr && m_partSize != nullptr && SUCCEEDED(m_partSize(theme, dc, part, state, bounds, which, &size));
}

bool CVisualStyles::GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT& bounds,
                                                  RECT& content) const
{
    return theme != nullptr && m_contentRect != nullptr
        && SUCCEEDED(m_contentRect(theme, dc, part, state, &bounds, &content));
}

bool CVisualStyles::IsThemePartDefined(HTHEME theme, int part, int state) const
{
    return theme != nullptr && m_partDefined != nullptr && m_partDefined(theme, part, state) != FALSE;
}

bool CTheme::Open(HWND hwnd, const wchar_t* classList)
{
    // The old handle is released first, as the assignment below would otherwise lose it.
    Close();
    m_theme = CVisualStyles::Instance().OpenThemeData(hwnd, classList);
    return m_theme != nullptr;
}

void CTheme::Close()
{
    CVisualStyles::Instance().CloseThemeData(m_theme);
    // Cleared so that a repeated Close does not release the same handle twice.
    m_theme = nullptr;
}

}
