/*
 * Builds text entities that label regions and puts them into the drawing. AddMarks settles the
 * text style and height once, then has MakeMark build an entity for each region and hands it to
 * AppendEntityToOwner, recording the resulting id under the region's serial. Modes with one value
 * become single-line text, centred by measuring it, while combined modes become multi-line text,
 * centred by its attachment point. Both kinds are built at the flat anchor first and then moved
 * onto the work plane.
 */
#include "dialogs/DrawingMarks.h"

#include "core/CSettingsData.h"
#include "dialogs/CInsertedObjects.h"
#include "dialogs/DrawingObjects.h"
#include "dialogs/MarkAnchor.h"
#include "dialogs/MarkTexts.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbExtents.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbText.h"
#include "host/database/AcDbTextStyleTableRecord.h"
#include "picking/AlignEntityToPlane.h"

namespace {

constexpr int kHeightFromStyle = 10;
constexpr int kHeightFromSettings = 11;

std::unique_ptr<AcDbEntity> SingleLineMark(const std::wstring& text, const AcGePoint3d& anchor,
                                           const MarkTarget& target, const AcDbObjectId& style, double height)
{
    auto mark = std::make_unique<AcDbText>(anchor, EscapeSingleLineText(text).c_str(), style, height, 0.0);
    mark->setLayer(target.layerId);
    AlignEntityToPlane(mark.get(), target.workPlane);
    // The rotation has to be settled before the extents are read, since turning the text
    // afterwards would move its centre.
    mark->setRotation(0.0);
    // Centred once it lies on the plane: the extents' centre is the
    // text's centre whatever way the plane turns it, so the text ends
    // centred on the anchor where the plane put it.
    AcDbExtents extents;
    if (mark->getGeomExtents(extents) == Acad::eOk) {
        const AcGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
        // The anchor is still in flat coordinates, so it gets the plane's transform before the
        // comparison. With extents from (0,0) to (4,2) the centre is (2,1); an aligned anchor at
        // (10,10) then moves the text by (8,9).
        const AcGeVector3d offset = PlaneAlignment(target.workPlane) * anchor - centre;
        mark->setPosition(mark->position() + offset);
        // The alignment point follows the position, so the two do not drift apart after the move.
        mark->setAlignmentPoint(mark->position());
    }
    return mark;
}

std::unique_ptr<AcDbEntity> MultilineMark(const std::wstring& contents, const AcGePoint3d& anchor,
                                          const MarkTarget& target, const AcDbObjectId& style, double height)
{
    auto mark = std::make_unique<AcDbMText>();
    mark->setTextStyle(style);
    // MarkTextHeight gives 0 for a height mode it does not know; the new object then keeps the
    // height it was made with.
    if (height > 0.0)
        mark->setTextHeight(height);
    mark->setContents(contents.c_str());
    // The location is the middle of the text with this attachment, so no extents are needed here.
    mark->setAttachment(AcDb::kMiddleCenter);
    mark->setLocation(anchor);
    mark->setLayer(target.layerId);
    AlignEntityToPlane(mark.get(), target.workPlane);
    mark->setRotation(0.0);
    return mark;
}

}

AcDbDatabase* MarkTarget::Drawing() const
{
    return ownerBlockId.database() != nullptr ? ownerBlockId.database() : acdbWorkingDatabase();
}

double MarkTextHeight(AcDbDatabase* drawing, const AcDbObjectId& textStyle)
{
    const CSettingsData& settings = CurrentSettings();
    // The stored height is returned as it is; the fallback to TEXTSIZE below belongs to the style
    // mode alone.
    if (settings.m_TextHeightMode == kHeightFromSettings)
        return settings.m_TextHeight;
    if (settings.m_TextHeightMode != kHeightFromStyle)
        return 0.0;
    double height = 0.0;
    AcDbTextStyleTableRecord* style = nullptr;
    if (acdbOpenObject(style, textStyle, AcDb::kForRead) == Acad::eOk) {
        height = style->textSize();
        style->close();
    }
    // A text style with size 0 has no fixed height, and a style that could not be opened also
    // leaves 0 here. A drawing with TEXTSIZE 2.5 then gives 2.5; without a drawing the result
    // stays 0.
    if (height == 0.0 && drawing != nullptr)
        height = drawing->textsize();
    return height;
}

std::unique_ptr<AcDbEntity> MakeMark(int mode, const MarkedRegion& region, const MarkTarget& target,
                                     const AcDbObjectId& textStyle, double height)
{
    if (region.loop == nullptr)
        return nullptr;
    CKrvClosedLoop& loop = *region.loop;
    const AcGePoint3d anchor = MarkAnchor(loop);
    switch (mode) {
    case kMarkIndex:
        return SingleLineMark(region.indexText, anchor, target, textStyle, height);
    case kMarkArea:
        return SingleLineMark(MarkAreaText(loop.GetArea()), anchor, target, textStyle, height);
    case kMarkPerimeter:
        return SingleLineMark(MarkPerimeterText(loop.GetPerimeter()), anchor, target, textStyle, height);
    case kMarkIndexArea:
        return MultilineMark(FormatMarkText(region.indexText, MarkAreaText(loop.GetArea()), std::wstring()), anchor,
                             target, textStyle, height);
    case kMarkIndexPerimeter:
        return MultilineMark(
            FormatMarkText(region.indexText, MarkPerimeterText(loop.GetPerimeter()), std::wstring()), anchor, target,
            textStyle, height);
    case kMarkIndexAreaPerimeter:
        return MultilineMark(FormatMarkText(region.indexText, MarkAreaText(loop.GetArea()),
                                            MarkPerimeterText(loop.GetPerimeter())),
                             anchor, target, textStyle, height);
    default:
        return nullptr;
    }
}

int AddMarks(int mode, const std::vector<MarkedRegion>& regions, const MarkTarget& target,
             CInsertedObjects& inserted)
{
    AcDbDatabase* drawing = target.Drawing();
    const AcDbObjectId textStyle = drawing != nullptr ? drawing->textstyle() : AcDbObjectId::kNull;
    const double height = MarkTextHeight(drawing, textStyle);
    inserted.RemoveInsertedData(false);
    for (const MarkedRegion& region : regions) {
        // A null mark covers both a region without a loop and an unknown mode, so region.loop can
        // be used without a check once a mark exists.
        std::unique_ptr<AcDbEntity> mark = MakeMark(mode, region, target, textStyle, height);
        if (mark == nullptr)
            continue;
        // Taken over there: appended, or deleted when it could not be.
        const AcDbObjectId id = AppendEntityToOwner(target.ownerBlockId, mark.release());
        inserted.RecordInsertedObject(region.loop->m_Serial, id, CInsertedObjects::kMarks);
    }
    return 100;
}
