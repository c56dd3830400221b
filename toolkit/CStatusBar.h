#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace tk {

// A status bar along the bottom of a parent window, owned by this object.
// Parts are given as widths; one part may take kStretch, the room the
// others leave, so the bar lays itself out again when the parent changes
// size (the parent calls OnParentSize from its WM_SIZE).
class CStatusBar
{
public:
    static const int kStretch = -1;

    CStatusBar() = default;
    ~CStatusBar();
    CStatusBar(const CStatusBar&) = delete;
    CStatusBar& operator=(const CStatusBar&) = delete;

    bool Create(HWND parent, UINT id, bool sizeGrip = true);
    void Destroy();

    bool SetParts(std::vector<int> widths);
    bool SetText(int part, const std::wstring& text);
    std::wstring GetText(int part) const;
    // The right edge of every part, as the bar has it now.
    std::vector<int> GetPartEdges() const;
    // Height of the bar: the room the parent's other children must leave.
    int Height() const;

    void OnParentSize();

    HWND Hwnd() const { return m_hwnd; }

    // The right edges for the widths in a bar this wide; a stretching part
    // never gets less than nothing.
    static std::vector<int> PartEdges(const std::vector<int>& widths, int barWidth);

private:
    HWND m_hwnd = nullptr;
    std::vector<int> m_widths;
};

}
