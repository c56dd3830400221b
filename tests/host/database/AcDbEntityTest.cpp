// Entities that are not curves: text metrics, tables, and the explode of
// regions, multilines and multi-line polygons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/database/AcDbCircle.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbMPolygon.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbMline.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbRegion.h"
#include "host/database/AcDbTable.h"
#include "host/database/AcDbText.h"
#include "host/geometry/AcGeMatrix3d.h"

namespace
{
// Takes over the objects an explode returned. The array keeps its raw pointers, so it must be
// cleared before it is used for another explode; otherwise the same objects would be owned twice.
std::vector<std::unique_ptr<AcDbEntity>> Own(const AcDbVoidPtrArray& items)
{
    std::vector<std::unique_ptr<AcDbEntity>> out;
    for (void* item : items)
        out.emplace_back(static_cast<AcDbEntity*>(item));
    return out;
}
}

TEST(AcDbEntity, TextExtentsFollowTheFixedMetrics)
{
    // Each make() returns a new entity that the loop below owns. The name is printed on failure to
    // tell the cases apart.
    struct Case
    {
        std::string name;
        std::function<AcDbEntity*()> make;
        AcGePoint3d min;
        AcGePoint3d max;
    };
    const std::vector<Case> cases = {
        // Ten characters of height 2: 10 x 0.6 x 2 = 12 wide, from the
        // position (bottom-left) whatever the justification.
        {"text", [] { return new AcDbText(AcGePoint3d(1, 1, 0), L"0123456789", AcDbObjectId(), 2.0); },
         AcGePoint3d(1, 1, 0), AcGePoint3d(13, 3, 0)},
        {"multi-line text, middle centre, format codes dropped",
         [] {
             auto* m = new AcDbMText;
             // The codes take no room: \\P breaks the line, while the other codes and the braces
             // vanish. What remains is "Area_1" over "12.5", and the longer line sets the width.
             m->setContents(L"\\pxqc;{\\LArea_1}\\P{\\O12.5}");
             m->setTextHeight(3.0);
             // Centres the box on the location, so a width of 10.8 and a height of 8 reach 5.4 and
             // 4 to either side.
             m->setAttachment(AcDb::kMiddleCenter);
             m->setLocation(AcGePoint3d(0, 0, 0));
             return m;
         },
         // Six characters wide (10.8); two lines, 3 + 5 high.
         AcGePoint3d(-5.4, -4, 0), AcGePoint3d(5.4, 4, 0)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<AcDbEntity> entity(c.make());
        AcDbExtents extents;
        ASSERT_EQ(entity->getGeomExtents(extents), Acad::eOk) << c.name;
        EXPECT_LT(extents.minPoint().distanceTo(c.min), 1e-12) << c.name;
        EXPECT_LT(extents.maxPoint().distanceTo(c.max), 1e-12) << c.name;
    }
    AcDbMText text;
    text.setContents(L"\\pxqc;{\\LArea_1}\\P{\\O12.5}");
    EXPECT_EQ(text.text(), L"Area_1\n12.5");
}

TEST(AcDbEntity, TableCellsTakeTheirStyleAndExplodeIntoGridAndTexts)
{
    AcDbTable table;
    // Three rows by two columns, so the valid rows are 0 to 2 and the valid columns 0 and 1.
    ASSERT_EQ(table.setSize(3, 2), Acad::eOk);
    table.setTextString(0, 0, L"TABLE");
    table.setTextString(2, 1, L"42");
    table.setColumnWidth(10.0);
    table.setRowHeight(4.0);
    table.setTextHeight(2, 1, 3.0);
    table.setPosition(AcGePoint3d(5, 5, 0));
    EXPECT_EQ(table.cellStyle(0, 0), L"_TITLE");
    EXPECT_EQ(table.cellStyle(2, 0), L"_DATA");
    // Sets the style for the whole row, which is checked on the column next to the one read above.
    table.setCellStyle(0, L"_DATA");
    EXPECT_EQ(table.cellStyle(0, 1), L"_DATA");
    // Reading outside the table yields an empty string, whereas writing outside it reports an
    // error.
    EXPECT_EQ(table.textString(9, 9), L"");
    EXPECT_EQ(table.setTextString(3, 0, L"x"), Acad::eInvalidIndex);
    // Grows the rows to fit their texts. It has to run before the extents are read, since they
    // depend on the final heights.
    table.generateLayout();
    // The 3.0 text needs 4.5 of its row.
    EXPECT_EQ(table.rowHeight(2), 4.5);
    AcDbExtents extents;
    table.getGeomExtents(extents);
    // The position is the top left corner and rows run downwards: 4 + 4 + 4.5 = 12.5. Two columns
    // of 10 reach from x = 5 to 25.
    EXPECT_LT(extents.minPoint().distanceTo(AcGePoint3d(5, 5 - 12.5, 0)), 1e-12);
    EXPECT_LT(extents.maxPoint().distanceTo(AcGePoint3d(25, 5, 0)), 1e-12);
    AcDbVoidPtrArray parts;
    ASSERT_EQ(table.explode(parts), Acad::eOk);
    const auto owned = Own(parts);
    int lines = 0;
    std::vector<std::wstring> texts;
    for (const auto& part : owned) {
        lines += AcDbLine::cast(part.get()) != nullptr ? 1 : 0;
        if (const auto* m = AcDbMText::cast(part.get()))
            texts.push_back(m->contents());
    }
    // Three rows need four horizontal grid lines and two columns need three vertical ones.
    EXPECT_EQ(lines, 4 + 3);
    // Cells without text yield no text entity, and the others come in row order.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"TABLE", L"42"}));
}

TEST(AcDbEntity, RegionsMultilinesAndMPolygonsExplodeIntoCurves)
{
    AcDbLine a(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbLine b(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    AcDbLine c(AcGePoint3d(0, 1, 0), AcGePoint3d(0, 0, 0));
    AcDbVoidPtrArray curves;
    curves.append(&a);
    curves.append(&b);
    AcDbVoidPtrArray regions;
    // Two sides of the triangle leave the loop open, so no region can be made until the third is
    // added.
    EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eInvalidInput);
    curves.append(&c);
    ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
    std::unique_ptr<AcDbRegion> region(AcDbRegion::cast(static_cast<AcRxObject*>(regions[0])));
    region->setLayer(L"Rooms");
    AcDbVoidPtrArray parts;
    ASSERT_EQ(region->explode(parts), Acad::eOk);
    auto owned = Own(parts);
    ASSERT_EQ(owned.size(), 3u);
    // The parts take the layer of the region they came from.
    EXPECT_STREQ(owned[0]->layer(), L"Rooms");

    AcDbMline mline;
    mline.appendSeg(AcGePoint3d(0, 0, 0));
    mline.appendSeg(AcGePoint3d(10, 0, 0));
    mline.appendSeg(AcGePoint3d(10, 10, 0));
    parts.removeAll();
    ASSERT_EQ(mline.explode(parts), Acad::eOk);
    owned = Own(parts);
    // Three vertices make two segments, and each of the two element lines gives one line per
    // segment.
    ASSERT_EQ(owned.size(), 4u);
    // The outer element line turns the corner at the miter point.
    const auto* outer = AcDbLine::cast(owned[0].get());
    // The elements lie half a unit off the path, so y = 0.5 along the first segment meets x = 9.5
    // along the second.
    EXPECT_LT(outer->endPoint().distanceTo(AcGePoint3d(9.5, 0.5, 0)), 1e-12);

    AcDbMPolygon polygon;
    AcGePoint2dArray points;
    AcGeDoubleArray bulges;
    points.append(AcGePoint2d(0, 0));
    points.append(AcGePoint2d(2, 0));
    // Two bulges of 1.0 join the points by two half circles. With the points 2 apart they form a
    // circle of radius 1, whose area is pi, and the loop comes back as one closed polyline.
    bulges.append(1.0);
    bulges.append(1.0);
    polygon.appendLoop(points, bulges);
    parts.removeAll();
    ASSERT_EQ(polygon.explode(parts), Acad::eOk);
    owned = Own(parts);
    ASSERT_EQ(owned.size(), 1u);
    double area = 0.0;
    AcDbPolyline::cast(owned[0].get())->getArea(area);
    EXPECT_NEAR(area, 3.14159265358979, 1e-12);
}

TEST(AcDbEntity, TransformsKeepKindsOrFailCleanly)
{
    AcDbCircle circle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 1.0);
    AcGeMatrix3d stretch;
    // Stretches y alone, which would turn the circle into an ellipse. The circle must refuse and
    // keep its old radius.
    stretch.entry[1][1] = 2.0;
    EXPECT_EQ(circle.transformBy(stretch), Acad::eCannotScaleNonUniformly);
    EXPECT_EQ(circle.radius(), 1.0);
    EXPECT_EQ(circle.transformBy(AcGeMatrix3d::scaling(3.0)), Acad::eOk);
    EXPECT_EQ(circle.radius(), 3.0);
    // The scaling is about the origin, so the centre moves from (1, 0) to (3, 0) as the radius
    // triples.
    EXPECT_TRUE(circle.center().isEqualTo(AcGePoint3d(3, 0, 0)));
    AcDbText text(AcGePoint3d(0, 0, 0), L"A", AcDbObjectId(), 1.0);
    // The scaling applies first and the rotation second. Text can take both: the height doubles
    // from 1 to 2 and the angle goes from 0 to 1 radian.
    ASSERT_EQ(text.transformBy(AcGeMatrix3d::rotation(1.0, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2.0)),
              Acad::eOk);
    EXPECT_NEAR(text.height(), 2.0, 1e-12);
    EXPECT_NEAR(text.rotation(), 1.0, 1e-12);
}
