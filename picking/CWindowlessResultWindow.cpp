#include "picking/CWindowlessResultWindow.h"

#include "core/CSettingsData.h"

namespace {

// The window gives its six columns the stored widths only when there are
// exactly six of them.
constexpr std::size_t kStoredColumns = 6;

}

bool CWindowlessResultWindow::Open(const ResultWindowLinks& links, HWND)
{
    if (links.viewports == nullptr)
        return false;
    m_Previews = std::make_unique<CAreaPreviews>(links.workPlane, *links.viewports);
    m_ColumnWidths.clear();
    if (g_settings != nullptr && g_settings->m_ColumnWidths.size() == kStoredColumns)
        m_ColumnWidths = g_settings->m_ColumnWidths;
    return true;
}

int CWindowlessResultWindow::AddAreaPreview(const AcCmColor& color, const CKrvClosedLoop& region)
{
    if (m_Previews == nullptr)
        return 100;
    return m_Previews->AddAreaPreview(color, region);
}

void CWindowlessResultWindow::StoreListLayout(std::deque<std::int32_t>& widths) const
{
    widths.insert(widths.end(), m_ColumnWidths.begin(), m_ColumnWidths.end());
}

void CWindowlessResultWindow::PlacePendingTable(const AcGePoint3d*)
{
    // Nothing is ever pending here: there is no table command without the
    // window.
}

void CWindowlessResultWindow::Destroy()
{
    m_Previews.reset();
}
