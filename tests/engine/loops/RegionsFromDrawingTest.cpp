// The region search on database curves, as a boundary run does it: the
// tolerances and the elements from the entities, then FindRegions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/CSettingsData.h"
#include "engine/elements/CToleranceSetup.h"
#include "engine/loops/FindRegions.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPolyline.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class RegionsFromDrawingTest : public EngineTest {};

// Regions of the entities with island detection on or off, their net areas
// sorted.
std::vector<double> RegionAreas(const std::vector<const AcDbEntity*>& entities, bool islandDetection,
                                std::vector<double>* perimeters = nullptr)
{
    CSettingsData settings;
    const CToleranceSetup setup(entities, settings);
    EXPECT_EQ(100, setup.Status());

    ElementList elements;
    for (const AcDbEntity* entity : entities)
        elements.push_back(CKrvElement::FromEntity(entity));
    CRegionOptions options;
    options.m_IslandDetection = islandDetection;
    CFoundRegions found = FindRegions(std::move(elements), setup, options);
    if (perimeters != nullptr) {
        for (CKrvClosedLoop& loop : found.m_Regions)
            perimeters->push_back(loop.GetPerimeter());
        std::sort(perimeters->begin(), perimeters->end());
    }
    return SortedAreas(found.m_Regions);
}

void ExpectNear(const std::vector<double>& obtained, const std::vector<double>& expected, double tolerance,
                const char* what)
{
    ASSERT_EQ(obtained.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(obtained[i], expected[i], tolerance) << what << ", region " << i;
}

}

// A room of 10 x 10 drawn as four lines with a square column (a closed
// polyline) and a round table (a circle) standing free in it.
TEST_F(RegionsFromDrawingTest, ARoomWithTwoIslandsFromDatabaseCurves)
{
    AcDbLine bottom(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbLine right(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0));
    AcDbLine top(AcGePoint3d(10, 10, 0), AcGePoint3d(0, 10, 0));
    AcDbLine left(AcGePoint3d(0, 10, 0), AcGePoint3d(0, 0, 0));
    AcDbPolyline column;
    column.addVertexAt(0, AcGePoint2d(1, 1));
    column.addVertexAt(1, AcGePoint2d(5, 1));
    column.addVertexAt(2, AcGePoint2d(5, 5));
    column.addVertexAt(3, AcGePoint2d(1, 5));
    column.setClosed(true);
    AcDbCircle table(AcGePoint3d(7.5, 7.5, 0), AcGeVector3d::kZAxis, 1.0);
    // The entity collection hands polylines over exploded into their pieces.
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(column.explode(pieces), Acad::eOk);
    std::vector<std::unique_ptr<AcDbEntity>> owned;
    std::vector<const AcDbEntity*> room = {&bottom, &right, &top, &left, &table};
    for (int i = 0; i < pieces.length(); ++i) {
        owned.emplace_back(static_cast<AcDbEntity*>(pieces[i]));
        room.push_back(owned.back().get());
    }

    std::vector<double> perimeters;
    ExpectNear(RegionAreas(room, true, &perimeters), {kPi, 16.0, 100.0 - 16.0 - kPi}, 1e-3, "islands on");
    ExpectNear(perimeters, {2 * kPi, 16.0, 40.0}, 1e-3, "perimeters are of the outer boundary only");
    // Without island detection the islands are gone and the room counts whole.
    ExpectNear(RegionAreas(room, false), {100.0}, 1e-3, "islands off");
}

// Two rooms sharing a wall, one of them closed by an arc bulging out.
TEST_F(RegionsFromDrawingTest, RoomsSharingAWallAndABayWindow)
{
    AcDbLine bottom(AcGePoint3d(0, 0, 0), AcGePoint3d(12, 0, 0));
    AcDbLine right(AcGePoint3d(12, 0, 0), AcGePoint3d(12, 8, 0));
    AcDbLine top(AcGePoint3d(12, 8, 0), AcGePoint3d(0, 8, 0));
    AcDbLine left(AcGePoint3d(0, 8, 0), AcGePoint3d(0, 0, 0));
    AcDbLine wall(AcGePoint3d(5, 0, 0), AcGePoint3d(5, 8, 0));
    AcDbArc bay(AcGePoint3d(0, 4, 0), 1.5, kPi / 2, 3 * kPi / 2);
    const std::vector<const AcDbEntity*> plan = {&bottom, &right, &top, &left, &wall, &bay};

    const double halfDisc = kPi * 1.5 * 1.5 / 2;
    ExpectNear(RegionAreas(plan, true), {halfDisc, 40.0, 56.0}, 1e-3, "two rooms and the bay");
}
