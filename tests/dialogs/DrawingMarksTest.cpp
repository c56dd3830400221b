// What the result window writes into the drawing, without the window: the
// texts of the marks and their escapes, where a mark stands, the marks and
// boundaries of a few rooms in a drawing, the record of what was written
// and the groups it ends in.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "dialogs/BoundaryPolylines.h"
#include "dialogs/CInsertedObjects.h"
#include "dialogs/DrawingMarks.h"
#include "dialogs/DrawingObjects.h"
#include "dialogs/MarkAnchor.h"
#include "dialogs/MarkTexts.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbDictionaryIterator.h"
#include "host/database/AcDbExtents.h"
#include "host/database/AcDbGroup.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbText.h"
#include "host/database/AcDbTextStyleTableRecord.h"
#include "picking/AlignEntityToPlane.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

// Cuts each character down to a char so that failures print readably. It is meant for ASCII: wider
// characters would lose bits, and two different texts could then compare equal.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// --- Texts -------------------------------------------------------------------

struct MarkTextCase {
    // Printed when the row fails.
    const char* what;
    std::wstring first, second, third;
    std::wstring expected;
};

TEST(MarkTextsTest, TheRuleSpansTheLongerLineAndTheUsersCharactersStayLiteral)
{
    // The index and the value are compared by length; the longer one carries the rule, \L under
    // the index or \O over the value, and a tie goes to the index. "A1" has 2 characters against
    // 11, so the value is overlined. Lengths count before escaping: "R{1}\" is 5 against 4. \P
    // starts a new line, and the third text never takes part in the comparison.
    const MarkTextCase cases[] = {
        {"index longer: underlined", L"Area_1", L"12.5", L"", L"\\pxqc;{\\LArea_1}\\P12.5"},
        {"value longer: overlined", L"A1", L"1234.567 m2", L"", L"\\pxqc;A1\\P{\\O1234.567 m2}"},
        {"equal lengths: the index is underlined", L"A_12", L"12.5", L"", L"\\pxqc;{\\LA_12}\\P12.5"},
        {"a third line without a rule", L"Area_1", L"12.5", L"14.2 m", L"\\pxqc;{\\LArea_1}\\P12.5\\P14.2 m"},
        {"braces and backslashes escaped, lengths as written", L"R{1}\\", L"12.5", L"{x}",
         L"\\pxqc;{\\LR\\{1\\}\\\\}\\P12.5\\P\\{x\\}"},
    };
    for (const MarkTextCase& row : cases)
        EXPECT_EQ(Narrow(FormatMarkText(row.first, row.second, row.third)), Narrow(row.expected)) << row.what;
}

TEST(MarkTextsTest, SingleLineMarksEscapeControlCodePairs)
{
    // Two percent signs in a row start a control code in single-line text, while %%% draws one
    // sign. So each sign of a pair is written as three and a lone sign stays as it is: two become
    // six, and three become six plus the one left over, seven.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Area_1", L"Area_1"},
        {L"5% off", L"5% off"},
        {L"%%d", L"%%%%%%d"},
        {L"a%%%b", L"a%%%%%%%b"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Narrow(EscapeSingleLineText(row.first)), Narrow(row.second)) << Narrow(row.first);
}

// The way through a test: lines are put into m_Elements, Trace() turns them into regions,
// Regions() numbers the rooms, and the marking functions draw them into a fresh database at
// m_Target and note the ids in m_Inserted. Drawn() then reads the database itself, so the drawing
// and the record can be checked against each other.
class MarksTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_App = std::make_unique<CAppState>();
        // Set after the application state is built, so that the tests start from a default record
        // whatever the state set up. Tests change single fields of it.
        g_settings = std::make_unique<CSettingsData>();
        m_Database = std::make_unique<AcDbDatabase>(true);
        // Made the working database and used for the target as well: marks go to model space on
        // the current layer.
        acdbSetWorkingDatabase(m_Database.get());
        m_Target.ownerBlockId = m_Database->modelSpaceId();
        m_Target.layerId = m_Database->clayer();
    }
    void TearDown() override
    {
        // Unset before the database is destroyed, so that the host's global does not keep a
        // dangling pointer.
        acdbSetWorkingDatabase(nullptr);
        m_Database.reset();
        m_App.reset();
        g_appState = nullptr;
        EngineTest::TearDown();
    }

    void AddPolygon(const std::vector<std::pair<double, double>>& points)
    {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            // The modulo joins the last point to the first, so the caller does not repeat the
            // starting point.
            const auto& b = points[(i + 1) % points.size()];
            m_Elements.push_back(MakeLine(a.first, a.second, b.first, b.second));
        }
    }
    // Has to run after the lines are added and before RegionAt() or Regions(), which read its
    // result.
    void Trace() { TraceRegions(m_Elements, m_Closed, m_Traced); }

    // The region whose bounding box starts at (x, y).
    CKrvClosedLoop& RegionAt(double x, double y)
    {
        for (CKrvClosedLoop& region : m_Traced.m_Regions)
            if (std::abs(region.m_BoxMin.x - x) < 1e-9 && std::abs(region.m_BoxMin.y - y) < 1e-9)
                return region;
        // Records a failure without ending the test; the first region is returned because the
        // caller needs a reference.
        ADD_FAILURE() << "no region at " << x << "," << y;
        return m_Traced.m_Regions.front();
    }

    // Islands are passed over and use up no number, so the rooms become Area_1, Area_2 and so on
    // in traced order. The entries point into m_Traced and must not be used after another Trace().
    std::vector<MarkedRegion> Regions()
    {
        std::vector<MarkedRegion> regions;
        int number = 1;
        for (CKrvClosedLoop& region : m_Traced.m_Regions)
            if (!region.IsIsland())
                regions.push_back(MarkedRegion{&region, L"Area_" + std::to_wstring(number++)});
        return regions;
    }

    // The entities of model space that are not erased.
    std::vector<AcDbObjectId> Drawn()
    {
        std::vector<AcDbObjectId> ids;
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, m_Database->modelSpaceId(), AcDb::kForRead) != Acad::eOk)
            return ids;
        // An erased entity can still be listed in the block, so the flag decides, not the number
        // of ids. The block is closed before returning, since a record left open would get in the
        // way of later opens for writing.
        for (const AcDbObjectId& id : space->entityIds())
            if (!id.isErased())
                ids.push_back(id);
        space->close();
        return ids;
    }

    // Keeps the entities whose runtime class is T or derived from it. Each one opened is closed
    // again, whether it matches or not.
    template <typename T>
    std::vector<AcDbObjectId> DrawnOf()
    {
        std::vector<AcDbObjectId> ids;
        for (const AcDbObjectId& id : Drawn()) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (T::cast(entity) != nullptr)
                ids.push_back(id);
            entity->close();
        }
        return ids;
    }

    std::unique_ptr<CAppState> m_App;
    std::unique_ptr<AcDbDatabase> m_Database;
    ElementList m_Elements;
    ElementList m_Closed;
    CTracedRegions m_Traced;
    MarkTarget m_Target;
    CInsertedObjects m_Inserted;
};

TEST_F(MarksTest, AreaAndPerimeterTextsTakeTheScaleAndTheUnits)
{
    // Lengths are divided by the scale and areas by its square: 1250 / (10 * 10) = 12.5 and 142 /
    // 10 = 14.2. The blank is written only together with a unit.
    g_settings->m_ScaleFactor = 10.0;
    g_settings->m_AreaUnit = L"m2";
    EXPECT_EQ(Narrow(MarkAreaText(1250.0)), "12.5 m2");
    EXPECT_EQ(Narrow(MarkPerimeterText(142.0)), "14.2") << "no unit: no blank";
    g_settings->m_PerimeterUnit = L"m";
    EXPECT_EQ(Narrow(MarkPerimeterText(142.0)), "14.2 m");
}

// --- Where a mark stands -----------------------------------------------------

TEST_F(MarksTest, TheAnchorIsTheCentroidUnlessItLiesOutsideTheNetArea)
{
    // A plain room; a U-shaped room whose centroid falls into its notch; a
    // room round an island that holds its centroid.
    AddRectangle(m_Elements, 0, 0, 10, 10);
    // A 30 by 30 square less a notch of 10 by 20. The area is 900 - 200 = 700 and the centroid's
    // height (900 * 15 - 200 * 20) / 700 = 13.6, above the notch's floor at 10 and so outside the
    // room.
    AddPolygon({{20, 0}, {50, 0}, {50, 30}, {40, 30}, {40, 10}, {30, 10}, {30, 30}, {20, 30}});
    AddRectangle(m_Elements, 60, 0, 90, 30);
    AddRectangle(m_Elements, 70, 10, 80, 20);
    Trace();

    const AcGePoint3d plain = MarkAnchor(RegionAt(0, 0));
    EXPECT_NEAR(plain.x, 5.0, 1e-9);
    EXPECT_NEAR(plain.y, 5.0, 1e-9);
    EXPECT_EQ(plain.z, 0.0);

    CKrvClosedLoop& u = RegionAt(20, 0);
    const AcGePoint3d inU = MarkAnchor(u);
    EXPECT_NEAR(inU.x, u.m_LabelPoint.x, 1e-12) << "the centroid (35, 13.6) lies in the notch";
    EXPECT_NEAR(inU.y, u.m_LabelPoint.y, 1e-12);
    EXPECT_FALSE(inU.x > 30 && inU.x < 40 && inU.y > 10) << "the label point lies in the room";

    // The centroid (75, 15) and the label point both lie in the island: the
    // middle of the wider stretch of the room across its middle.
    const AcGePoint3d inRing = MarkAnchor(RegionAt(60, 0));
    // At height 15 the room is cut into 60 to 70 and 80 to 90. Both stretches are 10 wide; the
    // left one is used, and its middle is 65.
    EXPECT_NEAR(inRing.x, 65.0, 1e-9);
    EXPECT_NEAR(inRing.y, 15.0, 1e-9);
}

// --- Marks in the drawing ----------------------------------------------------

TEST_F(MarksTest, MarksInsertedTwiceLeaveOneSetCentredOnTheRooms)
{
    AddRectangle(m_Elements, 0, 0, 10, 10);
    AddRectangle(m_Elements, 10, 0, 30, 10);
    Trace();
    const std::vector<MarkedRegion> regions = Regions();
    ASSERT_EQ(regions.size(), 2u);

    EXPECT_EQ(AddMarks(kMarkIndex, regions, m_Target, m_Inserted), 100);
    // The same command again. The marks of the first call are erased, so two texts remain and not
    // four.
    EXPECT_EQ(AddMarks(kMarkIndex, regions, m_Target, m_Inserted), 100);
    const std::vector<AcDbObjectId> texts = DrawnOf<AcDbText>();
    ASSERT_EQ(texts.size(), 2u) << "the second command erased the first set";
    EXPECT_EQ(m_Inserted.Count(), 2u);
    for (const MarkedRegion& region : regions) {
        // The record is keyed by the region's serial number and holds the ids of its marks and
        // boundaries apart.
        const auto found = m_Inserted.Regions().find(region.loop->m_Serial);
        ASSERT_NE(found, m_Inserted.Regions().end());
        ASSERT_EQ(found->second.m_Marks.size(), 1u);
        AcDbText* text = nullptr;
        ASSERT_EQ(acdbOpenObject(text, found->second.m_Marks[0], AcDb::kForRead), Acad::eOk);
        AcDbExtents extents;
        text->getGeomExtents(extents);
        const AcGePoint3d anchor = MarkAnchor(*region.loop);
        // The middle of the drawn box is compared, not the text's insertion point, because
        // centring depends on the size of the text.
        EXPECT_NEAR((extents.minPoint().x + extents.maxPoint().x) / 2, anchor.x, 1e-9);
        EXPECT_NEAR((extents.minPoint().y + extents.maxPoint().y) / 2, anchor.y, 1e-9);
        EXPECT_EQ(Narrow(text->textString()), Narrow(region.indexText));
        EXPECT_EQ(text->height(), 2.5) << "the style has no height: TEXTSIZE";
        EXPECT_EQ(text->layerId(), m_Target.layerId);
        text->close();
    }

    // The values as multi-line marks replace the index marks.
    g_settings->m_TextHeightMode = 11;
    g_settings->m_TextHeight = 0.75;
    AddMarks(kMarkIndexAreaPerimeter, regions, m_Target, m_Inserted);
    // Marks of another kind replace the old ones too: the single-line texts are gone, not left
    // under the new marks.
    EXPECT_TRUE(DrawnOf<AcDbText>().empty());
    const std::vector<AcDbObjectId> mtexts = DrawnOf<AcDbMText>();
    ASSERT_EQ(mtexts.size(), 2u);
    AcDbMText* first = nullptr;
    ASSERT_EQ(acdbOpenObject(first, m_Inserted.Regions().find(regions[0].loop->m_Serial)->second.m_Marks[0],
                             AcDb::kForRead),
              Acad::eOk);
    // The first room is 10 by 10: area 100, perimeter 40, no units. "Area_1" is longer than "100",
    // so the index is underlined.
    EXPECT_EQ(Narrow(first->contents()), "\\pxqc;{\\LArea_1}\\P100\\P40");
    EXPECT_EQ(first->attachment(), AcDb::kMiddleCenter);
    EXPECT_EQ(first->textHeight(), 0.75);
    EXPECT_NEAR(first->location().x, 5.0, 1e-9);
    EXPECT_NEAR(first->location().y, 5.0, 1e-9);
    first->close();
}

TEST_F(MarksTest, TheStylesOwnHeightComesBeforeTextSize)
{
    AcDbTextStyleTableRecord* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, m_Database->textstyle(), AcDb::kForWrite), Acad::eOk);
    style->setTextSize(4.0);
    // Closed before the height is asked for, as a record open for writing cannot be opened for
    // reading.
    style->close();
    EXPECT_EQ(MarkTextHeight(m_Database.get(), m_Database->textstyle()), 4.0);
    EXPECT_EQ(MarkTextHeight(m_Database.get(), AcDbObjectId::kNull), 2.5) << "no style record: TEXTSIZE";
    // In this mode the style's 4.0 no longer counts, though the style still holds it.
    g_settings->m_TextHeightMode = 3;
    EXPECT_EQ(MarkTextHeight(m_Database.get(), m_Database->textstyle()), 0.0);
}

// A plane that stands upright and turns the text: the single-line mark
// still ends centred on the anchor where the plane put it.
TEST_F(MarksTest, ASingleLineMarkStaysCentredOnATurnedWorkPlane)
{
    AddRectangle(m_Elements, 0, 0, 10, 10);
    Trace();
    m_Target.workPlane = AcGePlane(AcGePoint3d(100, 50, 20), AcGeVector3d(1, -1, 0.5).normal());
    const std::vector<MarkedRegion> regions = Regions();
    // Builds the entity without adding it to the drawing, so the pointer owns it and frees it at
    // the end.
    std::unique_ptr<AcDbEntity> mark =
        MakeMark(kMarkIndex, regions[0], m_Target, m_Database->textstyle(), 2.0);
    ASSERT_NE(mark, nullptr);
    AcDbExtents extents;
    mark->getGeomExtents(extents);
    // A flat text tilted in space has a box whose middle is still the middle of the text, so the
    // box can be used on any plane.
    const AcGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
    // The anchor (5, 5) of the room in plan, carried onto the work plane by the same alignment the
    // marks use.
    const AcGePoint3d onPlane = PlaneAlignment(m_Target.workPlane) * AcGePoint3d(5, 5, 0);
    EXPECT_LT(centre.distanceTo(onPlane), 1e-9);
    const auto* text = AcDbText::cast(mark.get());
    ASSERT_NE(text, nullptr);
    // The tilt is carried by the normal; the angle within the text's own plane stays zero.
    EXPECT_EQ(text->rotation(), 0.0);
    EXPECT_LT((text->normal() - m_Target.workPlane.normal()).length(), 1e-9);
}

// --- Boundaries --------------------------------------------------------------

TEST_F(MarksTest, BoundariesInsertedTwiceGiveTwoPerRegionInTheFavouriteColour)
{
    AddRectangle(m_Elements, 0, 0, 30, 30);
    AddRectangle(m_Elements, 10, 10, 20, 20);
    Trace();
    g_settings->m_ColorMode = 1;
    // A COLORREF with red in the low byte: 255 is pure red, as checked on the polylines below.
    g_settings->m_FavoriteColor = 255;
    g_settings->m_PolylineWidth = 0.25;
    std::vector<MarkedRegion> room;
    // Picks the room with the hole by its left edge at 0; anything traced from the inner rectangle
    // starts at 10. The copied entries stay good after the temporary list is gone, since they
    // point into m_Traced.
    for (MarkedRegion& region : Regions())
        if (region.loop->m_BoxMin.x < 1.0)
            room.push_back(region);
    ASSERT_EQ(room.size(), 1u);
    AddBoundaryPolylines(room, m_Target, m_Inserted);
    // Unlike marks, boundaries pile up: the second call adds another pair and erases nothing.
    AddBoundaryPolylines(room, m_Target, m_Inserted);
    // The outer ring and the island's ring, twice.
    const std::vector<AcDbObjectId> polylines = DrawnOf<AcDbPolyline>();
    EXPECT_EQ(polylines.size(), 4u);
    EXPECT_EQ(m_Inserted.Regions().at(room[0].loop->m_Serial).m_Boundaries.size(), 4u);
    for (const AcDbObjectId& id : polylines) {
        AcDbPolyline* polyline = nullptr;
        ASSERT_EQ(acdbOpenObject(polyline, id, AcDb::kForRead), Acad::eOk);
        const AcCmColor color = polyline->color();
        EXPECT_EQ(color.red(), 255);
        EXPECT_EQ(color.green(), 0);
        EXPECT_EQ(color.blue(), 0);
        double width = 0.0;
        EXPECT_EQ(polyline->getConstantWidth(width), Acad::eOk);
        EXPECT_EQ(width, 0.25);
        EXPECT_TRUE(polyline->isClosed());
        polyline->close();
    }

    // Marks go, boundaries stay; all goes with the all flag.
    AddMarks(kMarkArea, room, m_Target, m_Inserted);
    // False removes the marks alone. The four polylines remain, and Count() gives 1 because it
    // counts regions with something recorded, not objects.
    m_Inserted.RemoveInsertedData(false);
    EXPECT_EQ(Drawn().size(), 4u);
    EXPECT_EQ(m_Inserted.Count(), 1u);
    m_Inserted.RemoveInsertedData(true);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(m_Inserted.Count(), 0u);
}

// --- The record, the lock and the groups ---------------------------------------

TEST_F(MarksTest, AnIdStaysRecordedWhileTheDocumentRefusesItsLock)
{
    AddRectangle(m_Elements, 0, 0, 10, 10);
    Trace();
    AddMarks(kMarkIndex, Regions(), m_Target, m_Inserted);
    ASSERT_EQ(Drawn().size(), 1u);

    m_Database->setDocumentLocksRefused(true);
    // Erasing fails without the lock. If the id were dropped now, the mark could never be removed
    // later.
    m_Inserted.RemoveInsertedData(true);
    EXPECT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(m_Inserted.Count(), 1u) << "the mark could not be erased: its id is kept";
    // Nothing can be appended meanwhile; the entity is deleted, not leaked
    // (the sanitizer's leak check would say so).
    EXPECT_TRUE(AppendEntityToOwner(m_Target.ownerBlockId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)))
                    .isNull());

    // With the lock granted again the same call succeeds, which shows that the kept id was still
    // usable. The refusal itself raised no warning.
    m_Database->setDocumentLocksRefused(false);
    m_Inserted.RemoveInsertedData(true);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(m_Inserted.Count(), 0u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(MarksTest, AMarkErasedMeanwhileIsForgottenWithoutAWarning)
{
    AddRectangle(m_Elements, 0, 0, 10, 10);
    Trace();
    AddMarks(kMarkIndex, Regions(), m_Target, m_Inserted);
    const AcDbObjectId id = Drawn().front();
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    // Erased behind the record's back, as a user might do in the drawing.
    entity->erase();
    entity->close();
    // True means there is nothing left to erase, so an object that is already gone counts as
    // success.
    EXPECT_TRUE(EraseInsertedObject(id));
    EXPECT_TRUE(Warnings().empty());
    EXPECT_TRUE(EraseInsertedObject(AcDbObjectId::kNull)) << "a null id resolves to nothing, ever";
    // The null id is also reported as done, but it leaves one warning, unlike an id whose object
    // was erased.
    EXPECT_EQ(CountWarnings(L"ID IS NOT VALID"), 1);
}

TEST_F(MarksTest, ARegionsMarksAndBoundariesEndInOneAnonymousGroup)
{
    AddRectangle(m_Elements, 0, 0, 10, 10);
    AddRectangle(m_Elements, 10, 0, 30, 10);
    Trace();
    std::vector<MarkedRegion> regions = Regions();
    AddMarks(kMarkIndexArea, regions, m_Target, m_Inserted);
    // Only the first room gets its boundary: the second has a single mark.
    AddBoundaryPolylines({regions[0]}, m_Target, m_Inserted);
    // A copy, because GroupAndForget empties the record and the ids are needed for the comparison
    // below.
    const InsertedGroup first = m_Inserted.Regions().at(regions[0].loop->m_Serial);

    m_Inserted.GroupAndForget(m_Database.get());
    EXPECT_EQ(m_Inserted.Count(), 0u);
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(m_Database->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
    // The first room has a mark and a boundary and gets a group. The second has one mark, nothing
    // to tie together, and gets none.
    ASSERT_EQ(groups->numEntries(), 1);
    // The caller owns the iterator, hence the unique_ptr.
    std::unique_ptr<AcDbDictionaryIterator> it(groups->newIterator());
    AcDbGroup* group = nullptr;
    ASSERT_EQ(it->getObject(group, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(group->isAnonymous());
    EXPECT_EQ(Narrow(group->name()).substr(0, 2), "*A");
    AcDbObjectIdArray members;
    group->allEntityIds(members);
    // Checked with an ASSERT before the members are indexed. Their order is fixed: marks, then
    // boundaries.
    ASSERT_EQ(members.length(), 2);
    EXPECT_EQ(members[0], first.m_Marks[0]) << "the marks first";
    EXPECT_EQ(members[1], first.m_Boundaries[0]);
    group->close();
    groups->close();
}

}
