#pragma once
// A list template without a window for the model's tests: the inputs a
// window would give are plain members the test sets, and every effect the
// model asks for is recorded for the test to read.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/CListModel.h"

struct RecordedEditor {
    int kind;
    int row;
    int position;
    ListRect cell;
    std::uint32_t flags;
    std::wstring value;
    std::vector<std::wstring> texts;
};

struct RecordedNotify {
    int item;
    int subItem;
    int code;
    bool operator==(const RecordedNotify& other) const
    {
        return item == other.item && subItem == other.subItem && code == other.code;
    }
};

template <typename T>
class CRecordingListLayer : public CListModel<T>
{
public:
    // Inputs.
    ListSize client{300, 200};
    std::uint32_t tick = 0;
    ListPoint cursor;
    bool focused = false;
    bool headerTheme = false;
    int imageWidth = 16;
    bool framesCanBeMade = true;
    bool editorOpens = true;
    std::wstring unmeasurable;
    // What happens while the drag loop runs: the drop target's calls, a
    // capture taken away.
    std::function<void()> duringDrag;

    // Effects.
    std::vector<RecordedNotify> notified;
    std::map<unsigned, unsigned> timers;
    int redraws = 0;
    int scrollBarSets = 0;
    bool captured = false;
    int framesHeight = 0;
    std::vector<int> blits;
    std::vector<ListCursor> cursors;
    int headerDrags = 0;
    int buttonDowns = 0;
    std::vector<unsigned> postedKeys;
    std::vector<std::wstring> tipOffers;
    bool tipShown = false;
    std::vector<RecordedEditor> editors;
    // m_Editing as it was when the editor was asked for.
    bool editingAtOpen = false;
    // Where the drop marker shows, in client coordinates.
    std::optional<ListPoint> arrows;

    ListSize ListClientSize() const { return client; }
    std::uint32_t ListTickCount() const { return tick; }
    ListPoint ListCursorPos() const { return cursor; }
    bool ListHasFocus() const { return focused; }
    bool ListHasHeaderTheme() const { return headerTheme; }
    int ListImageWidth() const { return imageWidth; }

    void ListRedraw() { ++redraws; }
    void ListRedrawNow() { ++redraws; }
    void ListRedrawRect(const ListRect&) { ++redraws; }
    void ListRedrawHeader() { ++redraws; }
    void ListSetScrollBar(int, int, int, int) { ++scrollBarSets; }
    // Every character is 10 pixels wide; the text `unmeasurable` cannot be
    // measured.
    template <typename TextOf>
    bool ListMeasureWidest(int count, TextOf textOf, int& widest) const
    {
        widest = 0;
        for (int i = 0; i < count; ++i) {
            const std::wstring text = textOf(i);
            if (!unmeasurable.empty() && text == unmeasurable)
                return false;
            widest = std::max(widest, 10 * static_cast<int>(text.size()));
        }
        return true;
    }
    void ListSetTimer(unsigned id, unsigned ms) { timers[id] = ms; }
    void ListKillTimer(unsigned id) { timers.erase(id); }
    void ListSetCapture() { captured = true; }
    void ListReleaseCapture() { captured = false; }
    void ListSetFocus() { focused = true; }
    void ListSendNotify(int item, int subItem, int code) { notified.push_back(RecordedNotify{item, subItem, code}); }
    void ListSetCursor(ListCursor shown) { cursors.push_back(shown); }
    void ListHideTitleTip() { tipShown = false; }
    // The tip shows a text longer than a pixel a character fits.
    bool ListShowTitleTip(const ListRect& text, const std::wstring& whole)
    {
        tipOffers.push_back(whole);
        tipShown = static_cast<int>(whole.size()) > text.right - text.left;
        return tipShown;
    }
    std::wstring ListDateText(const std::wstring& value, std::uint32_t flags) const
    {
        return L"date " + value + L" " + std::to_wstring(flags);
    }
    bool ListOpenEditor(int kind, int row, int position, const ListRect& cell, std::uint32_t flags,
                        const std::wstring& value, const std::vector<std::wstring>& texts)
    {
        editors.push_back(RecordedEditor{kind, row, position, cell, flags, value, texts});
        editingAtOpen = this->m_Editing != 0;
        return editorOpens;
    }
    void ListHideDropArrows() { arrows.reset(); }
    void ListShowDropArrows(ListPoint point) { arrows = point; }
    void ListTrackMouseLeave() {}
    void ListDeactivateToolTip() {}
    void ListRunHeaderDrag(int)
    {
        ++headerDrags;
        if (duringDrag)
            duringDrag();
    }
    void ListPostKey(unsigned key) { postedKeys.push_back(key); }
    void ListSendButtonDown(ListPoint point)
    {
        ++buttonDowns;
        this->OnLButtonDown(point, 0);
    }
    bool ListRenderScrollFrames(int, int height)
    {
        if (!framesCanBeMade)
            return false;
        framesHeight = height;
        return true;
    }
    bool ListHasScrollFrames() const { return framesHeight > 0; }
    void ListBlitScrollFrame(int sourceY) { blits.push_back(sourceY); }
    void ListFreeScrollFrames() { framesHeight = 0; }

    bool CreateResources() { return true; }

    bool TimerRuns(unsigned id) const { return timers.count(id) != 0; }
};
