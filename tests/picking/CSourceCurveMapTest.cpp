/*
 * Checks the map between drawing objects and the free curves made from them: what Insert accepts,
 * the order in which curves come out, and the way back from a curve to its source.
 */
#include "picking/CSourceCurveMap.h"

#include "host/database/AcDbLine.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

class CSourceCurveMapTest : public PickingTest {
};

AcDbLine* NewLine(double y)
{
    return new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(1, y, 0));
}

}

TEST_F(CSourceCurveMapTest, OwnsFreeCurvesOnlyAndFindsThemBothWays)
{
    const AcDbObjectId first = AddEntity(NewLine(10));
    const AcDbObjectId second = AddEntity(NewLine(20));
    CSourceCurveMap map;
    AcDbLine* a = NewLine(1);
    AcDbLine* b = NewLine(2);
    AcDbLine* c = NewLine(3);
    // The later object goes in first, so handle order (b, a, c) differs from insertion order (a,
    // b, c).
    EXPECT_TRUE(map.Insert(second, std::unique_ptr<AcDbEntity>(a)));
    EXPECT_TRUE(map.Insert(first, std::unique_ptr<AcDbEntity>(b)));
    EXPECT_TRUE(map.Insert(second, std::unique_ptr<AcDbEntity>(c)));
    EXPECT_FALSE(map.Insert(first, nullptr));
    // The map already owns this curve, so a refusal must let go of the pointer without deleting
    // it; the checks below still use it.
    EXPECT_FALSE(map.Insert(first, std::unique_ptr<AcDbEntity>(a))) << "a curve occurs once";

    AcDbEntity* resident = nullptr;
    ASSERT_EQ(acdbOpenObject(resident, first, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(map.Insert(first, std::unique_ptr<AcDbEntity>(resident)));
    resident->close();
    EXPECT_TRUE(first.isValid() && !first.isErased()) << "the drawing keeps its own entity";

    EXPECT_EQ(map.Size(), 3u);
    EXPECT_EQ(map.CurvesOf(second), (std::vector<AcDbEntity*>{a, c})) << "insertion order within a source";
    EXPECT_EQ(map.Curves(), (std::vector<AcDbEntity*>{b, a, c})) << "sources in handle order";
    EXPECT_EQ(map.SourceOf(c), second);
    EXPECT_TRUE(map.SourceOf(nullptr).isNull());
    map.Clear();
    EXPECT_TRUE(map.Empty());
}
