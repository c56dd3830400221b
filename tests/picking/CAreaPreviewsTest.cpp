// The coloured previews of listed regions and their selection highlights.
#include "picking/CAreaPreviews.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/database/AcDbExtents.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbPolyline.h"
#include "host/display/AcGiTransientManager.h"
#include "host/editor/SystemVariables.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

// Each test starts from a 30 by 30 room with a 5 by 5 column standing in it, traced into regions.
// The transient manager is one object shared by all tests, and they count everything it shows, so
// it is emptied both before and after each test.
class CAreaPreviewsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        host::SystemVariables::instance().reset();
        acgiGetTransientManager()->clear();
        AddRectangle(m_Elements, 0, 0, 30, 30);
        AddRectangle(m_Elements, 5, 5, 10, 10);
        TraceRegions(m_Elements, m_Closed, m_Traced);
        m_Viewports.append(2);
    }
    void TearDown() override
    {
        acgiGetTransientManager()->clear();
        EngineTest::TearDown();
    }

    // Tells the room from the column by its box: the room's starts at x = 0 and the column's at x
    // = 5, so the limit of 1.0 finds the room whatever order the trace lists them in. The fallback
    // needs at least one traced region.
    CKrvClosedLoop& Room()
    {
        for (CKrvClosedLoop& region : m_Traced.m_Regions)
            if (region.m_BoxMin.x < 1.0)
                return region;
        return m_Traced.m_Regions.front();
    }

    ElementList m_Elements;
    ElementList m_Closed;
    CTracedRegions m_Traced;
    AcArray<int> m_Viewports;
};

}

TEST_F(CAreaPreviewsTest, ATintedFillShowsAndAHighlightWaits)
{
    // Raised by 5 so that the z check below can tell the work plane from the XY plane the regions
    // are traced on.
    const AcGePlane raised(AcGePoint3d(0, 0, 5), AcGeVector3d::kZAxis);
    CAreaPreviews previews(raised, m_Viewports);
    AcCmColor color;
    color.setRGB(200, 150, 100);
    CKrvClosedLoop& room = Room();
    EXPECT_EQ(previews.AddAreaPreview(color, room), 100);

    const PreviewEntry* entry = previews.Find(room.m_Serial);
    // The ASSERT forms end the test here, since the lines after them dereference the entry and
    // index its lists.
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->m_Previews.size(), 1u);
    const AcDbHatch* fill = AcDbHatch::cast(entry->m_Previews[0].get());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->color(), color);
    // 0.75 x 255 = 191.25, held as the whole number 191.
    EXPECT_EQ(fill->transparency().alpha(), 191) << "three quarters opaque";
    EXPECT_EQ(fill->numLoops(), 2) << "the column stays clear";
    AcDbExtents extents;
    ASSERT_EQ(fill->getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.minPoint().z, 5.0, 1e-9) << "on the work plane";

    // A red fill and the yellow outlines of the room and the column, solid.
    ASSERT_EQ(entry->m_Highlights.size(), 3u);
    // The order counts: index 0 is the fill, and the loop below expects outlines at 1 and 2.
    EXPECT_NE(AcDbHatch::cast(entry->m_Highlights[0].get()), nullptr);
    EXPECT_EQ(entry->m_Highlights[0]->colorIndex(), 1);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_NE(AcDbPolyline::cast(entry->m_Highlights[i].get()), nullptr);
        EXPECT_EQ(entry->m_Highlights[i]->colorIndex(), 2);
    }
    for (const auto& highlight : entry->m_Highlights)
        EXPECT_TRUE(highlight->transparency().isSolid());
    EXPECT_FALSE(entry->m_Selected);

    // Only the fill shows until the row is selected.
    const auto shown = acgiGetTransientManager()->allEntries();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].entity, fill);
    EXPECT_EQ(shown[0].mode, kAcGiMain);
    EXPECT_EQ(previews.Find(room.m_Serial + 1000), nullptr);
}

TEST_F(CAreaPreviewsTest, EraseAllAndTheEndTakeEveryPreviewAway)
{
    {
        CAreaPreviews previews(AcGePlane::kXYPlane, m_Viewports);
        AcCmColor color;
        color.setRGB(120, 130, 140);
        for (CKrvClosedLoop& region : m_Traced.m_Regions)
            previews.AddAreaPreview(color, region);
        // One entry and one shown fill per region: the highlights exist by now but are not in the
        // transient graphics, so both counts equal the number of regions.
        EXPECT_EQ(previews.Size(), m_Traced.m_Regions.size());
        EXPECT_EQ(acgiGetTransientManager()->allEntries().size(), m_Traced.m_Regions.size());
        previews.EraseAll();
        EXPECT_EQ(previews.Size(), 0u);
        EXPECT_TRUE(acgiGetTransientManager()->allEntries().empty());
        // Added again after EraseAll so that the destructor has a preview to take away; otherwise
        // the check after the block would pass on graphics that were already empty.
        previews.AddAreaPreview(color, Room());
    }
    EXPECT_TRUE(acgiGetTransientManager()->allEntries().empty()) << "the previews leave with their owner";
}

// A row's highlight shows once and goes once; a region picked again after
// its row went shows one fill, in its new colour; a removed region leaves
// nothing in the transient graphics, shown highlight included.
TEST_F(CAreaPreviewsTest, AHighlightShowsOnceAndARegionPickedAgainShowsOnce)
{
    CAreaPreviews previews(AcGePlane::kXYPlane, m_Viewports);
    AcCmColor first;
    first.setRGB(120, 130, 140);
    AcCmColor second;
    second.setRGB(200, 90, 60);
    CKrvClosedLoop& room = Room();
    previews.AddAreaPreview(first, room);
    EXPECT_TRUE(previews.ShowHighlight(room.m_Serial));
    EXPECT_FALSE(previews.ShowHighlight(room.m_Serial)) << "shown already";
    EXPECT_EQ(acgiGetTransientManager()->allEntries().size(), 4u) << "the fill, the red fill, two outlines";
    // Hiding takes the three highlight entities away and leaves the fill, so the count goes from 4
    // to 1; the second call finds nothing shown and returns false.
    EXPECT_TRUE(previews.HideHighlight(room.m_Serial));
    EXPECT_FALSE(previews.HideHighlight(room.m_Serial));
    EXPECT_FALSE(previews.ShowHighlight(room.m_Serial + 1000)) << "no such region";
    EXPECT_EQ(acgiGetTransientManager()->allEntries().size(), 1u);

    // Shown again on purpose, so that the second AddAreaPreview has to replace an entry with its
    // highlight on screen: four entities go and one new fill comes.
    previews.ShowHighlight(room.m_Serial);
    previews.AddAreaPreview(second, room);
    const auto shown = acgiGetTransientManager()->allEntries();
    ASSERT_EQ(shown.size(), 1u) << "the old fill and highlight are gone";
    const AcDbHatch* fill = AcDbHatch::cast(shown[0].entity);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->color(), second);
    // The replacing entry starts unselected, so the ShowHighlight below shows the new highlight
    // and Remove then has all four entities to clear.
    EXPECT_FALSE(previews.Find(room.m_Serial)->m_Selected);

    previews.ShowHighlight(room.m_Serial);
    previews.Remove(room.m_Serial);
    EXPECT_EQ(previews.Find(room.m_Serial), nullptr);
    EXPECT_TRUE(acgiGetTransientManager()->allEntries().empty());
}
