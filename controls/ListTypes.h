#pragma once
// The plain values the list control's model works with.  They carry no
// Windows header, so that the model and its rules build and run anywhere;
// the window layer converts them to and from POINT and RECT.
#include <cstdint>
#include <string>
#include <vector>

struct ListPoint {
    int x = 0;
    int y = 0;
};

// Right and bottom are exclusive, as in a Windows rectangle.
struct ListRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const ListRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

struct ListSize {
    int cx = 0;
    int cy = 0;
};

// A colour as Windows keeps it: red in the low byte.
using ListColor = std::uint32_t;

constexpr ListColor ListRgb(int r, int g, int b)
{
    return static_cast<ListColor>(r) | (static_cast<ListColor>(g) << 8) | (static_cast<ListColor>(b) << 16);
}

// One column of the list.  The display position is its place in the column
// array; m_Index, the number of columns that existed when it was added,
// never changes and is the column's identity for texts, sorting and
// notifications.
struct ListColumn {
    std::wstring m_Caption;
    int m_Width = 0;
    int m_Fixed = 0;
    int m_Type = 0;
    std::uint32_t m_Flags = 0;
    int m_Image = -1;
    int m_Index = 0;
    std::vector<std::wstring> m_ComboTexts;
};

// Column flag bits.
enum ListColumnFlags : std::uint32_t {
    kColumnRight = 2,
    kColumnCentred = 4,
    kColumnReadOnly = 8,
};

// Cell kinds (ListColumn::m_Type).
enum ListCellKind : int {
    kCellText = 0,
    kCellEdit = 1,
    kCellDate = 2,
    kCellCombo = 3,
    kCellCheck = 4,
    kCellThreeState = 5,
    kCellLink = 6,
    kCellProgress = 7,
};

// The codes the list sends its parent in WM_NOTIFY.
enum ListNotification : int {
    NotifySelectionChanged = -1501,
    NotifyClick = -1502,
    NotifyRightClick = -1503,
    NotifyDoubleClick = -1504,
    NotifyEndEdit = -1505,
    NotifyItemChanged = -1506,
    NotifyLinkClicked = -1507,
};

// Selection flags of SelectItem: the Shift and Ctrl bits of a mouse
// message's key state.
enum ListSelectFlags : int {
    kSelectRange = 4,
    kSelectToggle = 8,
};

// The scroll bars of UpdateScrollBars.
enum ListScrollBars : int {
    kHorizontalBar = 0,
    kVerticalBar = 1,
    kBothBars = 3,
};

// The list's window timers.
enum ListTimer : unsigned {
    kTimerResize = 1001,
    kTimerEdit = 1002,
    kTimerMarquee = 1003,
    kTimerScroll = 1004,
};

// Key codes the list reacts to (the virtual-key numbers).
enum ListKey : unsigned {
    kKeyTab = 0x09,
    kKeyEscape = 0x1B,
    kKeySpace = 0x20,
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
};

// Scroll-bar commands (the SB_ numbers).
enum ListScrollCommand : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

// Mouse key-state bits (the MK_ numbers).
enum ListMouseKeys : unsigned {
    kMouseLeft = 0x1,
    kMouseRight = 0x2,
    kMouseShift = 0x4,
    kMouseControl = 0x8,
};

// The cursors the list shows.
enum class ListCursor { kArrow, kDivider, kLink, kWait };
