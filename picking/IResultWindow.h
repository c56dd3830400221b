#pragma once
// The result window as the pick mode sees it: the pick mode opens it, adds
// the previews of the regions it picks, posts it the picks and the cursor's
// crossings, places the table it prepares, and at the end reads its layout
// and destroys it.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/elements/CKrvElement.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "host/database/AcCmColor.h"
#include "host/database/AcDbObjectId.h"
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGePlane.h"
#include "host/geometry/AcGePoint3d.h"

class CRegionIndex;

// What the window works on.  The pointers refer to the pick mode's objects,
// which outlive the window.
struct ResultWindowLinks {
    AcGePlane workPlane;
    AcDbObjectId ownerBlockId;
    AcDbObjectId targetLayerId;
    AcArray<int>* viewports = nullptr;
    // The merges insert the regions they make, so that they can be picked.
    CRegionIndex* regionIndex = nullptr;
    LoopList* regions = nullptr;
    // Keeps the elements of merged regions alive until the pick mode ends.
    ElementList* mergeElements = nullptr;
    // Called with true before a merge works on the regions and with false
    // after it: meanwhile the pick timer and the cursor monitor rest, and
    // afterwards the monitor forgets the region it showed, which a merge
    // may have taken out of the index.
    std::function<void(bool)> suspendPicking;
};

class IResultWindow {
public:
    // Posted with lParam 0.  kAddRegion and kSelectRegion carry their region
    // in g_pickValue (picking/PickValue.h); kSelectRegion's wParam is 1 when
    // CTRL was held, so that the row's selection toggles.
    static constexpr UINT kAddRegion = WM_USER + 1;
    static constexpr UINT kSelectRegion = WM_USER + 2;
    static constexpr UINT kCursorEntered = WM_USER + 3;
    static constexpr UINT kCursorLeft = WM_USER + 4;

    virtual ~IResultWindow() = default;

    // Makes the window modeless over the parent and shows it; false when it
    // could not be made.
    virtual bool Open(const ResultWindowLinks& links, HWND parent) = 0;
    // Null while there is no window.
    virtual HWND Hwnd() const = 0;
    // Shows the region filled with the colour for as long as the window
    // lives.  Returns 100.
    virtual int AddAreaPreview(const AcCmColor& color, const CKrvClosedLoop& region) = 0;
    // Appends the widths of columns 0, 1, 2 of the area list, then those of
    // the summary list.
    virtual void StoreListLayout(std::deque<std::int32_t>& widths) const = 0;
    // A table prepared by the window's table command and not yet placed.
    virtual bool HasPendingTable() const = 0;
    // Puts the pending table at the point (world coordinates) into the owner
    // block and keeps its id among the inserted tables; with no point the
    // table is dropped.  Nothing is pending afterwards.
    virtual void PlacePendingTable(const AcGePoint3d* position) = 0;
    // Takes the current view as the one the window restores.
    virtual void CaptureCurrentView() = 0;
    // Destroys the window; its previews leave the drawing with it.
    virtual void Destroy() = 0;
};

// The window's handle once it has initialised, else null: the pick timer
// tests the cursor against it.
extern HWND g_resultsWindow;
