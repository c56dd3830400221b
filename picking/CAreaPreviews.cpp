/*
 * Keeps two sets of entities for each region serial: tinted fills, handed to the transient manager
 * at once, and highlights, built with them but handed over only on selection. The manager works
 * with raw pointers while the entries own the entities, so Erase withdraws them before they are
 * deleted. m_Selected records whether the manager holds an entry's highlights, and it must change
 * together with those calls.
 */
#include "picking/CAreaPreviews.h"

#include <utility>

#include "engine/loops/CKrvClosedLoop.h"
#include "host/database/AcCmTransparency.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbPolyline.h"
#include "host/display/AcGiTransientManager.h"
#include "picking/AlignEntityToPlane.h"
#include "picking/ViewRefresh.h"

namespace {

constexpr double kPreviewOpacity = 0.75;
constexpr double kSolid = 1.0;
constexpr int kHighlightFillColorIndex = 1;
constexpr int kHighlightOutlineColorIndex = 2;
// A redraw after this many regions keeps a long erase visible on the way
// instead of freezing the picture until the end.
constexpr int kRedrawEvery = 500;

// Outlines are drawn directly on top so that the fills, drawn in the main mode, cannot cover them.
AcGiTransientDrawingMode ModeOf(const AcDbEntity* entity)
{
    return AcDbHatch::cast(entity) != nullptr ? kAcGiMain : kAcGiDirectTopmost;
}

}

CAreaPreviews::CAreaPreviews(const AcGePlane& workPlane, const AcArray<int>& viewports)
    : m_WorkPlane(workPlane), m_Viewports(viewports)
{
}

CAreaPreviews::~CAreaPreviews()
{
    EraseAll();
}

int CAreaPreviews::AddAreaPreview(const AcCmColor& color, const CKrvClosedLoop& region)
{
    // A new serial gets an empty entry here, for which Erase has nothing to withdraw. A known one
    // loses its old entities and its selected state, so the rebuilt highlight starts hidden.
    PreviewEntry& entry = m_Entries[region.m_Serial];
    Erase(entry);

    BoundaryEntities fills;
    region.BuildBoundary(HatchOnly, fills);
    for (std::unique_ptr<AcDbEntity>& fill : fills) {
        AcDbHatch* hatch = AcDbHatch::cast(fill.get());
        if (hatch == nullptr)
            continue;
        // The normal is set while the hatch still lies on the XY plane; the alignment then carries
        // it to the work plane's.
        hatch->setNormal(AcGeVector3d::kZAxis);
        hatch->setColor(color);
        AlignEntityToPlane(hatch, m_WorkPlane);
        hatch->setTransparency(AcCmTransparency(kPreviewOpacity));
        // Cloned after the alignment, so the highlight copy is already in place and differs only
        // in colour and transparency.
        std::unique_ptr<AcDbEntity> red(static_cast<AcDbEntity*>(hatch->clone()));
        red->setColorIndex(kHighlightFillColorIndex);
        red->setTransparency(AcCmTransparency(kSolid));
        entry.m_Previews.push_back(std::move(fill));
        entry.m_Highlights.push_back(std::move(red));
    }

    BoundaryEntities outlines;
    region.BuildBoundary(PolylineOnly, outlines);
    for (std::unique_ptr<AcDbEntity>& outline : outlines) {
        AcDbPolyline* polyline = AcDbPolyline::cast(outline.get());
        if (polyline == nullptr)
            continue;
        polyline->setNormal(AcGeVector3d::kZAxis);
        polyline->setColorIndex(kHighlightOutlineColorIndex);
        AlignEntityToPlane(polyline, m_WorkPlane);
        polyline->setTransparency(AcCmTransparency(kSolid));
        entry.m_Highlights.push_back(std::move(outline));
    }

    AcGiTransientManager* transients = acgiGetTransientManager();
    for (const std::unique_ptr<AcDbEntity>& preview : entry.m_Previews)
        transients->addTransient(preview.get(), ModeOf(preview.get()), 0, m_Viewports);
    return 100;
}

const PreviewEntry* CAreaPreviews::Find(int serial) const
{
    const auto found = m_Entries.find(serial);
    return found != m_Entries.end() ? &found->second : nullptr;
}

bool CAreaPreviews::ShowHighlight(int serial)
{
    const auto found = m_Entries.find(serial);
    // The flag check keeps the same pointers from being added to the manager twice.
    if (found == m_Entries.end() || found->second.m_Selected)
        return false;
    AcGiTransientManager* transients = acgiGetTransientManager();
    for (const std::unique_ptr<AcDbEntity>& highlight : found->second.m_Highlights)
        transients->addTransient(highlight.get(), ModeOf(highlight.get()), 0, m_Viewports);
    found->second.m_Selected = true;
    return true;
}

bool CAreaPreviews::HideHighlight(int serial)
{
    const auto found = m_Entries.find(serial);
    if (found == m_Entries.end() || !found->second.m_Selected)
        return false;
    AcGiTransientManager* transients = acgiGetTransientManager();
    // The entities stay in the entry, ready for the next selection without a rebuild.
    for (const std::unique_ptr<AcDbEntity>& highlight : found->second.m_Highlights)
        transients->eraseTransient(highlight.get(), m_Viewports);
    found->second.m_Selected = false;
    return true;
}

void CAreaPreviews::Remove(int serial)
{
    const auto found = m_Entries.find(serial);
    if (found == m_Entries.end())
        return;
    // Must come before the map erase, which destroys the entry and would delete entities the
    // manager still refers to.
    Erase(found->second);
    m_Entries.erase(found);
}

void CAreaPreviews::Erase(PreviewEntry& entry)
{
    AcGiTransientManager* transients = acgiGetTransientManager();
    // A highlight not shown was never handed to the transient graphics.
    if (entry.m_Selected)
        for (const std::unique_ptr<AcDbEntity>& highlight : entry.m_Highlights)
            transients->eraseTransient(highlight.get(), m_Viewports);
    for (const std::unique_ptr<AcDbEntity>& preview : entry.m_Previews)
        transients->eraseTransient(preview.get(), m_Viewports);
    entry.m_Highlights.clear();
    entry.m_Previews.clear();
    entry.m_Selected = false;
}

void CAreaPreviews::EraseAll()
{
    if (m_Entries.empty())
        return;
    int count = 0;
    for (auto& serialAndEntry : m_Entries) {
        Erase(serialAndEntry.second);
        // With 1200 entries the view is redrawn after 500 and 1000, then once more at the end.
        if (++count % kRedrawEvery == 0)
            RedrawCurrentView();
    }
    // The loop only empties the entries; removing them there would invalidate its iterator.
    m_Entries.clear();
    RedrawCurrentView();
}
