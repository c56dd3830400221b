#pragma once
// The result window side of the pick mode while the plug-in has no result
// window: the previews of the picked regions are shown and kept as the
// window keeps them, and everything that needs the window itself is absent.
// Its handle is null, so the pick mode's posts to it go nowhere, the monitor
// sends no area read-out, and a table is never pending (only the window's
// table command prepares one).
#include <memory>

#include "picking/CAreaPreviews.h"
#include "picking/IResultWindow.h"

class CWindowlessResultWindow : public IResultWindow {
public:
    bool Open(const ResultWindowLinks& links, HWND parent) override;
    HWND Hwnd() const override { return nullptr; }
    int AddAreaPreview(const AcCmColor& color, const CKrvClosedLoop& region) override;
    // The widths the lists would have been given from the settings: with no
    // list nobody changes them.
    void StoreListLayout(std::deque<std::int32_t>& widths) const override;
    bool HasPendingTable() const override { return false; }
    void PlacePendingTable(const AcGePoint3d* position) override;
    // Only the window restores a view of its own; there is none to keep.
    void CaptureCurrentView() override {}
    void Destroy() override;

    const CAreaPreviews* Previews() const { return m_Previews.get(); }

private:
    std::unique_ptr<CAreaPreviews> m_Previews;
    std::deque<std::int32_t> m_ColumnWidths;
};
