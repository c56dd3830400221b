#pragma once
// The coloured previews of the regions in the result list: each listed
// region is shown filled with its colour for as long as the list lives, and
// keeps a selection highlight (a red fill and a yellow outline) ready to be
// shown while its row is selected.  The entities are transient graphics
// only, owned here.
#include <deque>
#include <map>
#include <memory>

#include "host/database/AcCmColor.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcArray.h"
#include "host/geometry/AcGePlane.h"

class CKrvClosedLoop;

struct PreviewEntry {
    // The tinted fills, shown from the moment the region is listed.
    std::deque<std::unique_ptr<AcDbEntity>> m_Previews;
    // The selection highlight, shown only while m_Selected is on.
    std::deque<std::unique_ptr<AcDbEntity>> m_Highlights;
    bool m_Selected = false;
};

class CAreaPreviews {
public:
    // The viewports are the pick mode's list; it outlives the previews.
    CAreaPreviews(const AcGePlane& workPlane, const AcArray<int>& viewports);
    ~CAreaPreviews();
    CAreaPreviews(const CAreaPreviews&) = delete;
    CAreaPreviews& operator=(const CAreaPreviews&) = delete;

    // Shows the region filled with the colour at three quarters opacity and
    // prepares its selection highlight.  A region shown already (picked again
    // after its row was removed) has its old fill and highlight replaced, so
    // that it shows once, in the new colour.  Returns 100.
    int AddAreaPreview(const AcCmColor& color, const CKrvClosedLoop& region);

    // Shows or takes away the selection highlight of the region with that
    // serial number; false when it has no entry or was already so.
    bool ShowHighlight(int serial);
    bool HideHighlight(int serial);
    // Takes the region's fill and highlight out of the transient graphics
    // and deletes them (its row left the list).
    void Remove(int serial);

    // The entry of the region with that serial number, or null.
    const PreviewEntry* Find(int serial) const;
    std::size_t Size() const { return m_Entries.size(); }

    // Takes every preview and shown highlight out of the transient graphics
    // and deletes them all.
    void EraseAll();

private:
    void Erase(PreviewEntry& entry);

    AcGePlane m_WorkPlane;
    const AcArray<int>& m_Viewports;
    // By serial number, so that the regions are handled in the order they
    // were made.
    std::map<int, PreviewEntry> m_Entries;
};
