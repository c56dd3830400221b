/*
 * Turns each region's loop into polylines, gives them one colour per region and appends them to
 * the owner block on the work plane. The colour source is made anew for each call and reads its
 * mode from the current settings at every region. Each new object's id is recorded under the
 * region's serial, which ties the polylines to the region they came from.
 */
#include "dialogs/BoundaryPolylines.h"

#include <cstdint>
#include <ctime>
#include <memory>

#include "core/CSettingsData.h"
#include "dialogs/CInsertedObjects.h"
#include "dialogs/DrawingObjects.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbPolyline.h"
#include "picking/AlignEntityToPlane.h"

namespace {

constexpr int kCurrentColor = 0;
constexpr int kFavoriteColor = 1;

}

CBoundaryColors::CBoundaryColors(AcDbDatabase* drawing) : m_Drawing(drawing)
{
    // Seeded twice as the other colour generators of the window: the
    // default seed, then the time.
    m_Generator.seed(5489u);
    m_Generator.seed(static_cast<std::mt19937::result_type>(std::time(nullptr)));
}

AcCmColor CBoundaryColors::Next()
{
    const CSettingsData& settings = CurrentSettings();
    AcCmColor color;
    if (settings.m_ColorMode == kCurrentColor) {
        // Without a drawing the default-constructed colour is returned.
        if (m_Drawing != nullptr)
            color = m_Drawing->cecolor();
        return color;
    }
    if (settings.m_ColorMode == kFavoriteColor) {
        const auto rgb = static_cast<std::uint32_t>(settings.m_FavoriteColor);
        // For example 0x00FF8000 gives red 0, green 128 and blue 255.
        color.setRGB(static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                     static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
        return color;
    }
    // Three separate statements fix the order of the draws; as arguments of one call their order
    // would be unspecified.
    const int blue = m_Range(m_Generator);
    const int green = m_Range(m_Generator);
    const int red = m_Range(m_Generator);
    color.setRGB(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
    return color;
}

int AddBoundaryPolylines(const std::vector<MarkedRegion>& regions, const MarkTarget& target,
                         CInsertedObjects& inserted)
{
    CBoundaryColors colors(target.Drawing());
    const double width = CurrentSettings().m_PolylineWidth;
    for (const MarkedRegion& region : regions) {
        // Skipped before a colour is drawn, so an empty entry uses up no random colour.
        if (region.loop == nullptr)
            continue;
        const AcCmColor color = colors.Next();
        BoundaryEntities outlines;
        region.loop->BuildBoundary(PolylineOnly, outlines);
        for (std::unique_ptr<AcDbEntity>& outline : outlines) {
            AcDbPolyline* polyline = AcDbPolyline::cast(outline.get());
            if (polyline == nullptr)
                continue;
            polyline->setNormal(AcGeVector3d::kZAxis);
            polyline->setColor(color);
            polyline->setConstantWidth(width);
            polyline->setVisibility(AcDb::kVisible);
            polyline->setLayer(target.layerId);
            AlignEntityToPlane(polyline, target.workPlane);
            // release() ends the unique_ptr's ownership at the moment of the hand-over, so the
            // loop's clean-up does not delete the appended polyline.
            const AcDbObjectId id = AppendEntityToOwner(target.ownerBlockId, outline.release());
            inserted.RecordInsertedObject(region.loop->m_Serial, id, CInsertedObjects::kBoundaries);
        }
    }
    return 100;
}
