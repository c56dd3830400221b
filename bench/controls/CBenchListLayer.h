#pragma once
// The list template on a layer that gives the inputs a window would give and
// none of its effects: the list's own rules, timed without a window.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/CListModel.h"

// The inputs a window would give and nothing of its effects.
template <typename T>
class CBenchLayer : public CListModel<T>
{
public:
    ListSize ListClientSize() const { return ListSize{400, 600}; }
    std::uint32_t ListTickCount() const { return 0; }
    ListPoint ListCursorPos() const { return ListPoint{}; }
    bool ListHasFocus() const { return true; }
    bool ListHasHeaderTheme() const { return false; }
    int ListImageWidth() const { return 16; }
    void ListRedraw() {}
    void ListRedrawNow() {}
    void ListRedrawRect(const ListRect&) {}
    void ListRedrawHeader() {}
    void ListSetScrollBar(int, int, int, int) { ++scrollBarSets; }
    void ListSetTimer(unsigned, unsigned) {}
    void ListKillTimer(unsigned) {}
    void ListSetCapture() {}
    void ListReleaseCapture() {}
    void ListSetFocus() {}
    void ListSendNotify(int, int, int) { ++notifications; }
    void ListSetCursor(ListCursor) {}
    void ListHideTitleTip() {}
    void ListHideDropArrows() {}
    void ListTrackMouseLeave() {}
    void ListDeactivateToolTip() {}
    void ListRunHeaderDrag(int) {}
    void ListPostKey(unsigned) {}
    void ListSendButtonDown(ListPoint point) { this->OnLButtonDown(point, 0); }
    // No cell editor opens in the timed cases.
    bool ListOpenEditor(int, int, int, const ListRect&, std::uint32_t, const std::wstring&,
                        const std::vector<std::wstring>&)
    {
        return false;
    }
    bool ListRenderScrollFrames(int, int) { return false; }
    bool ListHasScrollFrames() const { return false; }
    void ListBlitScrollFrame(int) {}
    void ListFreeScrollFrames() {}
    bool CreateResources() { return true; }

    long notifications = 0;
    // Each costs a window update in the window.
    long scrollBarSets = 0;
};
