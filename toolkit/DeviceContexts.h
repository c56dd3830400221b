#pragma once
// Scoped device contexts and selections.  Each class owns exactly one
// acquisition and gives it back in its destructor, so every path out of a
// paint routine releases what it took.
#include <windows.h>

namespace tk {

// BeginPaint/EndPaint of one WM_PAINT.
class CPaintDC
{
public:
    explicit CPaintDC(HWND hwnd) : m_hwnd(hwnd), m_dc(BeginPaint(hwnd, &m_paint)) {}
    ~CPaintDC() { EndPaint(m_hwnd, &m_paint); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC Get() const { return m_dc; }
    const PAINTSTRUCT& Paint() const { return m_paint; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

// GetDC/ReleaseDC (client area) or GetWindowDC/ReleaseDC (whole window).
class CWindowDC
{
public:
    enum Area { kClient, kWholeWindow };
    explicit CWindowDC(HWND hwnd, Area area = kClient)
        : m_hwnd(hwnd), m_dc(area == kClient ? GetDC(hwnd) : GetWindowDC(hwnd))
    {
    }
    ~CWindowDC()
    {
        if (m_dc != nullptr)
            ReleaseDC(m_hwnd, m_dc);
    }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;

    HDC Get() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// CreateCompatibleDC/DeleteDC.
class CMemoryDC
{
public:
    explicit CMemoryDC(HDC compatibleWith) : m_dc(CreateCompatibleDC(compatibleWith)) {}
    ~CMemoryDC()
    {
        if (m_dc != nullptr)
            DeleteDC(m_dc);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

// One object selected into a DC for the owner's lifetime; the object that
// was selected before comes back at the end.
class CSelectObject
{
public:
    CSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    ~CSelectObject()
    {
        if (m_previous != nullptr && m_previous != HGDI_ERROR)
            SelectObject(m_dc, m_previous);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// SaveDC/RestoreDC: text colour, background mode and the like, undone
// together.
class CSaveDC
{
public:
    explicit CSaveDC(HDC dc) : m_dc(dc), m_state(SaveDC(dc)) {}
    ~CSaveDC()
    {
        if (m_state != 0)
            RestoreDC(m_dc, m_state);
    }
    CSaveDC(const CSaveDC&) = delete;
    CSaveDC& operator=(const CSaveDC&) = delete;

private:
    HDC m_dc;
    int m_state;
};

}
