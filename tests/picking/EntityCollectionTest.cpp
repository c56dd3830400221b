/*
 * Checks how selected drawing objects become the free curves that are measured. A test fills a
 * database with entities and blocks, hands their ids over as a selection set, and runs the
 * collection step, which sorts them by class, copies curves, breaks up polylines and expands block
 * references through a temporary block. The curves land in the context's MainMap under the object
 * they came from. Further cases cover external references, a cancelled run and a temporary block
 * that is missing or cannot be emptied.
 */
#include "picking/EntityCollection.h"

#include <algorithm>
#include <cmath>

#include "core/KrvException.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPoint.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbText.h"
#include "picking/CDivData.h"
#include "picking/TempBlock.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class EntityCollectionTest : public PickingTest {
protected:
    AcDbObjectId Reference(const AcDbObjectId& owner, const AcDbObjectId& block, const AcGePoint3d& at,
                           const AcGeScale3d& scale)
    {
        auto* reference = new AcDbBlockReference(at, block);
        reference->setScaleFactors(scale);
        return AddEntity(owner, reference);
    }

    // Runs the selection step on these entities as the pick-first set.
    void Collect(CDivData& context, const std::vector<AcDbObjectId>& selection)
    {
        ads_name set;
        MakeSelection(selection, set);
        // ads_name is an array type and cannot be assigned whole, so its two halves are copied one
        // by one.
        context.m_SelectionSet[0] = set[0];
        context.m_SelectionSet[1] = set[1];
        m_Status = CollectSelectedEntities(context);
    }

    // Erased entities stay listed in the record, so empty means that each listed id is erased, not
    // that the list has no entries. A record that cannot be opened counts as not empty, which
    // makes the check fail and not pass by accident.
    bool TempBlockIsEmpty() const
    {
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, g_tempBlockId, AcDb::kForRead) != Acad::eOk)
            return false;
        const auto& ids = record->entityIds();
        const bool empty = std::all_of(ids.begin(), ids.end(), [](const AcDbObjectId& id) { return id.isErased(); });
        record->close();
        return empty;
    }

    // Neither 0 nor 1, the results the tests expect, so a status that was never set cannot pass
    // for one.
    int m_Status = -1;
};

// Bulge i shapes the segment from vertex i to vertex i + 1. Missing bulges count as 0, a straight
// segment.
AcDbPolyline* OpenPolyline(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges = {})
{
    auto* polyline = new AcDbPolyline(0);
    for (unsigned int i = 0; i < points.size(); ++i)
        polyline->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0);
    return polyline;
}

std::string ClassNames(const std::vector<AcDbEntity*>& curves)
{
    std::string names;
    for (const AcDbEntity* curve : curves) {
        // The names are plain ASCII, so narrowing each character loses nothing. A blank follows
        // each name, the last one too, and expected strings must end with it.
        for (const wchar_t* c = curve->isA()->name(); *c != L'\0'; ++c)
            names.push_back(static_cast<char>(*c));
        names += " ";
    }
    return names;
}

// Accepts the ends in either order, because expanding or mirroring may turn a curve round. It says
// nothing about the shape between the ends; arcs need a check of the middle point as well.
bool HasEnds(const AcDbEntity* curve, const AcGePoint3d& a, const AcGePoint3d& b)
{
    const std::vector<AcGePoint3d> p = CurvePoints(curve);
    if (p.empty())
        return false;
    const double tol = 1e-9;
    return (p[0].distanceTo(a) < tol && p[2].distanceTo(b) < tol) ||
           (p[0].distanceTo(b) < tol && p[2].distanceTo(a) < tol);
}

}

TEST_F(EntityCollectionTest, Classification)
{
    AcDbHatch hatch;
    AcDbText text(AcGePoint3d(0, 0, 0), L"room");
    AcDbPolyline polyline(0);
    AcDbBlockReference reference;
    AcDbBlockTableRecord record;
    struct Case {
        const char* name;
        const AcDbObject* object;
        int expected;
    };
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, 1.0);
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    AcDbEllipse ellipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5);
    AcDbPoint point(AcGePoint3d(0, 0, 0));
    // 101 marks curves that are copied as they are, 100 objects that must first be broken into
    // pieces, and 0 what is not measured directly. A block reference gives 0 here, although the
    // collection step expands its contents.
    const Case cases[] = {
        {"line", &line, 101},          {"arc", &arc, 101},        {"circle", &circle, 101},
        {"ellipse", &ellipse, 101},    {"polyline", &polyline, 100}, {"point", &point, 0},
        {"text", &text, 0},            {"hatch", &hatch, 0},      {"block reference", &reference, 0},
        {"block record", &record, 0},  {"null", nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyEntity(c.object), c.expected) << c.name;

    // A listed class name matches whatever its case, but only whole.
    const std::deque<std::wstring> saved = g_explodeClassNames;
    // This lacks the last letter of AcDbPoint, so a comparison by prefix would wrongly match it.
    g_explodeClassNames.push_back(L"ACDBPOIN");
    EXPECT_EQ(ClassifyEntity(&point), 0) << "a name that only begins with the class name";
    g_explodeClassNames.push_back(L"acdbpoint");
    EXPECT_EQ(ClassifyEntity(&point), 100);
    // The list is global, so the added names must not reach later tests.
    g_explodeClassNames = saved;
}

TEST_F(EntityCollectionTest, SelectedObjectsBecomeOwnedCurves)
{
    const AcDbObjectId lineId = AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    // Six vertices make five segments. Bulge 1 is a half circle and -0.5 a flatter arc to the
    // other side, so the pieces must come out as line, arc, line, arc, line.
    const AcDbObjectId fiveSegments = AddEntity(
        OpenPolyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {0.0, 1.0, 0.0, -0.5, 0.0}));
    AcDbPolyline* hidden = OpenPolyline({{0, 5}, {1, 5}, {2, 5}});
    hidden->setVisibility(AcDb::kInvisible);
    const AcDbObjectId invisible = AddEntity(hidden);
    auto* hiddenLine = new AcDbLine(AcGePoint3d(0, 7, 0), AcGePoint3d(1, 7, 0));
    hiddenLine->setVisibility(AcDb::kInvisible);
    const AcDbObjectId invisibleLine = AddEntity(hiddenLine);
    const AcDbObjectId textId = AddEntity(new AcDbText(AcGePoint3d(0, 0, 0), L"room"));

    CDivData context;
    Collect(context, {lineId, fiveSegments, invisible, invisibleLine, textId});
    EXPECT_EQ(m_Status, 1);
    EXPECT_EQ(g_runStatus, 1);
    EXPECT_EQ(context.m_OwnerBlockId, m_Database->modelSpaceId());
    // One copy of the line and five polyline pieces; the hidden objects and the text add nothing.
    EXPECT_EQ(context.MainMap.Size(), 6u);

    const std::vector<AcDbEntity*> lines = context.MainMap.CurvesOf(lineId);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0]->isDatabaseResident()) << "a copy, never the drawing's line";
    EXPECT_TRUE(HasEnds(lines[0], AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));

    const std::vector<AcDbEntity*> pieces = context.MainMap.CurvesOf(fiveSegments);
    EXPECT_EQ(ClassNames(pieces), "AcDbLine AcDbArc AcDbLine AcDbArc AcDbLine ");
    // Piece i must run from x = i to x = i + 1, which checks the order along the polyline as well
    // as the ends.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_TRUE(HasEnds(pieces[i], AcGePoint3d(i, 0, 0), AcGePoint3d(i + 1.0, 0, 0))) << i;
    EXPECT_EQ(context.MainMap.Count(invisible), 0u);
    EXPECT_EQ(context.MainMap.Count(invisibleLine), 0u);
    EXPECT_EQ(context.MainMap.Count(textId), 0u);
    EXPECT_EQ(context.m_SelectionSet[0], 0) << "the set is freed";
}

TEST_F(EntityCollectionTest, NothingToMeasure)
{
    const AcDbObjectId textId = AddEntity(new AcDbText(AcGePoint3d(0, 0, 0), L"room"));
    const AcDbObjectId pointId = AddEntity(new AcDbPoint(AcGePoint3d(1, 1, 0)));
    CDivData context;
    Collect(context, {textId, pointId});
    EXPECT_EQ(m_Status, 0);
    EXPECT_TRUE(context.MainMap.Empty());
}

TEST_F(EntityCollectionTest, PickFirstSelectionIsTakenInsteadOfThePrompt)
{
    const AcDbObjectId lineId = AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    // The context gets no set here, so the curves can only come from the pick-first selection.
    SetPickFirst({lineId});
    CDivData context;
    EXPECT_EQ(CollectSelectedEntities(context), 1);
    EXPECT_EQ(context.MainMap.Count(lineId), 1u);
    // The pick-first set is released like a set handed in through the context.
    EXPECT_EQ(context.m_PickFirstSet[0], 0);
}

TEST_F(EntityCollectionTest, NestedAndMirroredBlocksAreExpandedThroughTheirInsertions)
{
    const AcDbObjectId lockedLayer = AddLayer(L"Locked", true);
    const AcDbObjectId inner = AddBlock(L"Inner");
    AddEntity(inner, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    auto* hiddenLine = new AcDbLine(AcGePoint3d(0, 3, 0), AcGePoint3d(1, 3, 0));
    hiddenLine->setVisibility(AcDb::kInvisible);
    AddEntity(inner, hiddenLine);
    const AcDbObjectId outer = AddBlock(L"Outer");
    // The circle sits on a locked layer: it must still be copied, and its copy must still be
    // erasable from the temporary block, as the check at the end shows.
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    circle->setLayer(lockedLayer);
    AddEntity(outer, circle);
    Reference(outer, inner, AcGePoint3d(5, 0, 0), AcGeScale3d(1, 1, 1));
    const AcDbObjectId mirrored = AddBlock(L"Mirrored");
    AddEntity(mirrored, new AcDbArc(AcGePoint3d(1, 0, 0), 1.0, 0.0, kPi / 2));

    const AcDbObjectId outerRef = Reference(m_Database->modelSpaceId(), outer, AcGePoint3d(10, 10, 0),
                                            AcGeScale3d(2, 2, 2));
    const AcDbObjectId mirrorRef = Reference(m_Database->modelSpaceId(), mirrored, AcGePoint3d(0, 0, 0),
                                             AcGeScale3d(-1, 1, 1));
    CDivData context;
    Collect(context, {outerRef, mirrorRef});
    EXPECT_EQ(m_Status, 1);

    // The curves are filed under the outermost reference, the object that was selected, even when
    // they come from a block nested in it. Two are expected, since the hidden line of the inner
    // block is dropped.
    const std::vector<AcDbEntity*> outerCurves = context.MainMap.CurvesOf(outerRef);
    ASSERT_EQ(outerCurves.size(), 2u) << ClassNames(outerCurves);
    // Looked up by class, so the test does not depend on the order in which block contents are
    // expanded.
    const auto circleIt = std::find_if(outerCurves.begin(), outerCurves.end(),
                                       [](const AcDbEntity* e) { return AcDbCircle::cast(e) != nullptr; });
    const auto lineIt = std::find_if(outerCurves.begin(), outerCurves.end(),
                                     [](const AcDbEntity* e) { return AcDbLine::cast(e) != nullptr; });
    ASSERT_NE(circleIt, outerCurves.end());
    ASSERT_NE(lineIt, outerCurves.end());
    const AcDbCircle* scaledCircle = AcDbCircle::cast(*circleIt);
    EXPECT_NEAR(scaledCircle->radius(), 2.0, 1e-12);
    EXPECT_LT(scaledCircle->center().distanceTo(AcGePoint3d(10, 10, 0)), 1e-9);
    // Both insertions apply, the inner one first: x = 0 goes to 0 + 5 = 5 and then to 2 * 5 + 10 =
    // 20, and x = 1 goes to 6 and then to 22.
    EXPECT_TRUE(HasEnds(*lineIt, AcGePoint3d(20, 10, 0), AcGePoint3d(22, 10, 0)))
        << Describe(CurvePoints(*lineIt)[0]) << " " << Describe(CurvePoints(*lineIt)[2]);

    const std::vector<AcDbEntity*> mirroredCurves = context.MainMap.CurvesOf(mirrorRef);
    ASSERT_EQ(mirroredCurves.size(), 1u);
    // The arc runs from (2,0) to (1,1) about (1,0); changing the sign of x gives these ends.
    EXPECT_TRUE(HasEnds(mirroredCurves[0], AcGePoint3d(-2, 0, 0), AcGePoint3d(-1, 1, 0)))
        << Describe(CurvePoints(mirroredCurves[0])[0]) << " " << Describe(CurvePoints(mirroredCurves[0])[2]);
    // The middle point tells the mirrored arc from one with the same ends that bulges the wrong
    // way.
    EXPECT_LT(CurvePoints(mirroredCurves[0])[1].distanceTo(AcGePoint3d(-1 - std::sqrt(0.5), std::sqrt(0.5), 0)),
              1e-9);

    // The copies made along the way must be gone from the temporary block, or the next expansion
    // would find them there.
    EXPECT_TRUE(TempBlockIsEmpty());
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(EntityCollectionTest, ExternalReferencesOnlyUnderProportionalScale)
{
    const AcDbObjectId xref = AddBlock(L"Site");
    {
        AcDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(acdbOpenObject(record, xref, AcDb::kForWrite), Acad::eOk);
        record->setIsFromExternalReference(true);
        // The record has to be closed before entities are added, because an object open for
        // writing cannot be opened again.
        record->close();
    }
    const AcDbObjectId inside = AddEntity(xref, new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0)));
    const AcDbObjectId tree = AddBlock(L"Tree");
    AddEntity(tree, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
    const AcDbObjectId nested = Reference(xref, tree, AcGePoint3d(5, 0, 0), AcGeScale3d(1, 1, 1));

    // The scale 1, 2, 1 differs between the axes, so this reference must yield nothing at all; the
    // one after it scales evenly and is expanded.
    const AcDbObjectId stretched = Reference(m_Database->modelSpaceId(), xref, AcGePoint3d(0, 0, 0),
                                             AcGeScale3d(1, 2, 1));
    const AcDbObjectId doubled = Reference(m_Database->modelSpaceId(), xref, AcGePoint3d(0, 0, 0),
                                           AcGeScale3d(2, 2, 2));
    CDivData context;
    Collect(context, {stretched});
    EXPECT_EQ(m_Status, 0);
    EXPECT_TRUE(context.MainMap.Empty());

    Collect(context, {doubled});
    EXPECT_EQ(m_Status, 1);
    // Unlike an ordinary block, an external reference is not itself the source of its curves: they
    // are filed under the entities inside it, the line and the nested reference.
    EXPECT_EQ(context.MainMap.Count(doubled), 0u);
    const std::vector<AcDbEntity*> lines = context.MainMap.CurvesOf(inside);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(HasEnds(lines[0], AcGePoint3d(2, 0, 0), AcGePoint3d(4, 0, 0)));
    const std::vector<AcDbEntity*> circles = context.MainMap.CurvesOf(nested);
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_NE(AcDbCircle::cast(circles[0]), nullptr);
    EXPECT_NEAR(AcDbCircle::cast(circles[0])->radius(), 2.0, 1e-12);
    // The nested insertion at x = 5 is doubled with the rest, so the circle's centre lies at x =
    // 10 and its radius grows from 1 to 2.
    EXPECT_LT(AcDbCircle::cast(circles[0])->center().distanceTo(AcGePoint3d(10, 0, 0)), 1e-9);
}

TEST_F(EntityCollectionTest, CancelledSelectionLooksEmpty)
{
    const AcDbObjectId lineId = AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId block = AddBlock(L"Box");
    AddEntity(block, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
    const AcDbObjectId reference = Reference(m_Database->modelSpaceId(), block, AcGePoint3d(0, 0, 0),
                                             AcGeScale3d(1, 1, 1));
    CDivData context;
    // Requested before the collection starts, so even the plain line, which needs no expansion,
    // must not arrive. The result equals that of an empty selection, and no warning tells them
    // apart.
    RequestAbort(true);
    Collect(context, {lineId, reference});
    EXPECT_EQ(m_Status, 0);
    EXPECT_TRUE(context.MainMap.Empty());
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(EntityCollectionTest, BlockContentsThatCannotBeCopiedAreReportedOnce)
{
    const AcDbObjectId lineId = AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId block = AddBlock(L"Box");
    AddEntity(block, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
    const AcDbObjectId first = Reference(m_Database->modelSpaceId(), block, AcGePoint3d(0, 0, 0),
                                         AcGeScale3d(1, 1, 1));
    const AcDbObjectId second = Reference(m_Database->modelSpaceId(), block, AcGePoint3d(5, 0, 0),
                                          AcGeScale3d(1, 1, 1));
    CDivData context;
    const AcDbObjectId tempBlock = g_tempBlockId;
    // With a null id there is nowhere to copy block contents to, so both references fail for the
    // same reason and must share one warning.
    g_tempBlockId.setNull();
    Collect(context, {lineId, first, second});
    // Put back before the checks, so the rest of the fixture finds the id it knows.
    g_tempBlockId = tempBlock;
    EXPECT_EQ(m_Status, 1) << "the line is still measured";
    EXPECT_EQ(context.MainMap.Size(), 1u);
    EXPECT_EQ(m_Warnings, std::vector<std::wstring>{L"Error 402-27"});
}

TEST_F(EntityCollectionTest, ExpansionEndsWhenTheTemporaryBlockCannotBeEmptied)
{
    // Without a run context nothing unlocks the layer, so the copies in the
    // temporary block cannot be erased.
    const AcDbObjectId lockedLayer = AddLayer(L"Locked");
    const AcDbObjectId inner = AddBlock(L"Inner");
    AddEntity(inner, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId block = AddBlock(L"Box");
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    circle->setLayer(lockedLayer);
    AddEntity(block, circle);
    auto* nested = new AcDbBlockReference(AcGePoint3d(0, 5, 0), inner);
    nested->setLayer(lockedLayer);
    AddEntity(block, nested);
    const AcDbObjectId reference = Reference(m_Database->modelSpaceId(), block, AcGePoint3d(3, 0, 0),
                                             AcGeScale3d(1, 1, 1));
    {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(acdbOpenObject(layer, lockedLayer, AcDb::kForWrite), Acad::eOk);
        layer->setIsLocked(true);
        layer->close();
    }
    CreateTempBlock(kTempBlockName);

    // The second run starts with the copies the first one left behind in the temporary block. It
    // must again return two curves, not the old ones on top.
    for (int run = 0; run < 2; ++run) {
        EntityList output;
        bool copied = false;
        EXPECT_EQ(CloneBlockContentsToTempBlock(reference, output, copied), 2) << "run " << run;
        EXPECT_TRUE(copied);
        ASSERT_EQ(output.size(), 2u) << "run " << run << ": what could not be erased is copied once";
        const AcDbCircle* copy = AcDbCircle::cast(output.front());
        ASSERT_NE(copy, nullptr);
        EXPECT_LT(copy->center().distanceTo(AcGePoint3d(3, 0, 0)), 1e-9);
        // The nested reference at (0,5) moves with its block by (3,0), which puts the inner line
        // from (3,5) to (4,5).
        EXPECT_TRUE(HasEnds(output.back(), AcGePoint3d(3, 5, 0), AcGePoint3d(4, 5, 0)));
        // The copies belong to no database, so the caller has to free them after each run.
        DeleteFreeEntities(output);
    }
    EXPECT_FALSE(m_Warnings.empty());

    // Drops the warnings of the two runs, so that the comparison below sees just the one for the
    // null id.
    m_Warnings.clear();
    EraseObjectById(AcDbObjectId::kNull);
    EXPECT_EQ(m_Warnings, std::vector<std::wstring>{L"ID IS NOT VALID"});
}
