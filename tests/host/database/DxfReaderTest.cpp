// The DXF reader and writer: a drawing written and read back keeps what
// the plug-in reads and writes, and damaged or hostile files end in a
// clear error or a skipped entity, never in a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbBlockTable.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbGroup.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbObjectSlot.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbSpline.h"
#include "host/database/AcDbTable.h"
#include "host/database/AcDbText.h"
#include "host/database/DatabaseDump.h"
#include "host/database/DxfReader.h"
#include "host/database/DxfWriter.h"
#include "host/geometry/AcGeParam.h"

namespace
{
// Appends an entity to a block and gives back its id. The entity and the record are both closed
// before the return, so a later open of either does not meet one still open for write, and the
// caller goes on with the id rather than the pointer.
AcDbObjectId Append(const AcDbObjectId& block, AcDbEntity* entity)
{
    AcDbBlockTableRecord* record = nullptr;
    acdbOpenObject(record, block, AcDb::kForWrite);
    AcDbObjectId id;
    record->appendAcDbEntity(id, entity);
    entity->close();
    record->close();
    return id;
}

// Reads the block through its slot instead of opening it, so there is nothing to close afterwards.
// The pointers belong to the database and hold only while it lives. Erased entities are left out,
// and the rest keep the order of entityIds(), which is why the tests can pick entities by index.
std::vector<const AcDbEntity*> Entities(const AcDbObjectId& block)
{
    std::vector<const AcDbEntity*> out;
    const auto* record = AcDbBlockTableRecord::cast(block.slot()->object);
    for (const AcDbObjectId& id : record->entityIds())
        if (!id.isErased())
            out.push_back(AcDbEntity::cast(id.slot()->object));
    return out;
}

// A minimal file around the given entities section contents.
std::string Drawing(const std::string& entities, const std::string& blocks = "")
{
    // Both arguments are pasted in as they are, so each must consist of whole pairs of a code line
    // and a value line and end in a line end. Otherwise the "0" that follows would be taken for a
    // value. BLOCKS stands before ENTITIES, and is written even when it has no contents.
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}
}

// Builds a drawing in memory, writes it to bytes and reads those into a second database. The seven
// entities are checked by index, so the order of the Append() calls and the numbers used with
// entities[] must change together.
TEST(DxfReader, WrittenDrawingReadsBackTheSame)
{
    AcDbDatabase source;
    AcDbLayerTable* layers = nullptr;
    source.getLayerTable(layers, AcDb::kForWrite);
    auto* locked = new AcDbLayerTableRecord;
    // The name is stored with a capital and looked up further down as "zonimax", so the test also
    // covers that layer names match without regard to case.
    locked->setName(L"Zonimax");
    locked->setIsLocked(true);
    locked->setIsOff(true);
    layers->add(locked);
    locked->close();
    layers->close();

    auto* poly = new AcDbPolyline;
    poly->addVertexAt(0, AcGePoint2d(0, 0), 0.0);
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 makes a half circle. The two
    // short sides of the 40 by 20 rectangle become half circles of radius 10 that bow outwards.
    poly->addVertexAt(1, AcGePoint2d(40, 0), 1.0);
    poly->addVertexAt(2, AcGePoint2d(40, 20), 0.0);
    poly->addVertexAt(3, AcGePoint2d(0, 20), 1.0);
    poly->setClosed(true);
    poly->setLayer(L"Zonimax");
    poly->setTransparency(AcCmTransparency(0.45));
    const AcDbObjectId polyId = Append(source.modelSpaceId(), poly);
    // The normal points down. DXF gives an arc's centre in the arc's own coordinates, which for
    // this normal have x mirrored: the world centre (1, 2) stands in the file as (-1, 2). A reader
    // or writer that leaves out the conversion fails the centre check below.
    Append(source.modelSpaceId(), new AcDbArc(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 0, -1), 3.0, 0.5, 1.5));
    Append(source.modelSpaceId(),
           new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 0.5, 0.2, 3.0));
    // The Cyrillic letters test the text encoding. The single backslash matters because the same
    // character opens escapes such as \U+0416 in a DXF text, and here it has to come back as plain
    // text.
    auto* text = new AcDbText(AcGePoint3d(1, 1, 0), L"Зона \\ 1");
    text->setColorIndex(3);
    const AcDbObjectId textId = Append(source.modelSpaceId(), text);
    auto* mtext = new AcDbMText;
    // DXF holds at most 250 characters of a multi-line text in one group, so 300 have to be split
    // on writing and joined again on reading.
    mtext->setContents(std::wstring(300, L'x').c_str());
    Append(source.modelSpaceId(), mtext);
    auto* hatch = new AcDbHatch;
    AcGePoint2dArray points;
    AcGeDoubleArray bulges;
    points.append(AcGePoint2d(0, 0));
    points.append(AcGePoint2d(1, 0));
    points.append(AcGePoint2d(1, 1));
    // There is one bulge for each point, in the same order. Only the edge that starts at the
    // second point is curved, so a bulge shifted to a neighbour would show.
    bulges.append(0.0);
    bulges.append(0.5);
    bulges.append(0.0);
    hatch->appendLoop(AcDbHatch::kExternal, points, bulges);
    Append(source.modelSpaceId(), hatch);
    auto* table = new AcDbTable;
    table->setSize(2, 2);
    table->setTextString(1, 1, L"42.5");
    table->setColumnWidth(1, 17.0);
    Append(source.modelSpaceId(), table);
    AcDbDictionary* groups = nullptr;
    source.getGroupDictionary(groups, AcDb::kForWrite);
    auto* group = new AcDbGroup;
    AcDbObjectId groupId;
    // The group enters the dictionary under a passing name, and setAnonymous() then replaces it.
    // The copy is therefore looked up as *A1, and a count of one entry shows that the passing name
    // has not stayed behind.
    groups->setAt(L"TmpGroupName", group, groupId);
    groups->close();
    group->setAnonymous();
    // A group refers to its members by id, so both must be in the database already. In the copy
    // these references have to lead to the entities read there, of which two are expected.
    group->append(polyId);
    group->append(textId);
    group->close();

    DxfWriter writer;
    const std::string bytes = writer.writeBytes(source);
    AcDbDatabase copy;
    DxfReader reader;
    // A failed read ends the test here, with the reader's own message, as everything below looks
    // into the copy.
    ASSERT_EQ(reader.readBytes(bytes, copy), Acad::eOk) << std::string(reader.error().begin(), reader.error().end());
    EXPECT_EQ(reader.skippedCount(), 0);
    EXPECT_TRUE(reader.warnings().empty());

    const auto entities = Entities(copy.modelSpaceId());
    // This has to be an ASSERT, since the lines below index up to entities[6].
    ASSERT_EQ(entities.size(), 7u);
    const auto* readPoly = AcDbPolyline::cast(entities[0]);
    ASSERT_NE(readPoly, nullptr);
    double area = 0.0;
    readPoly->getArea(area);
    // The rectangle gives 40 * 20 = 800 and the two half circles of radius 10 together one full
    // circle, 100 * pi. Lost or swapped bulges would change the sum.
    EXPECT_NEAR(area, 800 + 100 * AcGeParam::kPi, 1e-9);
    EXPECT_STREQ(readPoly->layer(), L"Zonimax");
    // The expected value is built from the same 0.45, so whatever rounding the alpha value
    // undergoes is the same on both sides.
    EXPECT_EQ(readPoly->transparency().alpha(), AcCmTransparency(0.45).alpha());
    const auto* arc = AcDbArc::cast(entities[1]);
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->center().isEqualTo(AcGePoint3d(1, 2, 0)));
    EXPECT_NEAR(arc->startAngle(), 0.5, 1e-12);
    EXPECT_TRUE(arc->normal().isEqualTo(AcGeVector3d(0, 0, -1)));
    const auto* ellipse = AcDbEllipse::cast(entities[2]);
    ASSERT_NE(ellipse, nullptr);
    AcGePoint3d a;
    AcGePoint3d b;
    ellipse->getStartPoint(a);
    // The expected point comes from a fresh ellipse with the same arguments. This checks centre,
    // axes, ratio and start angle in one comparison, without working the point out by hand.
    AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 0, 0), 0.5, 0.2, 3.0).getStartPoint(b);
    EXPECT_LT(a.distanceTo(b), 1e-12);
    EXPECT_STREQ(AcDbText::cast(entities[3])->textString(), L"Зона \\ 1");
    EXPECT_EQ(entities[3]->colorIndex(), 3);
    EXPECT_EQ(std::wstring(AcDbMText::cast(entities[4])->contents()), std::wstring(300, L'x'));
    int type = 0;
    AcDbHatch::cast(entities[5])->getLoopAt(0, type, points, bulges);
    EXPECT_EQ(type, AcDbHatch::kExternal);
    EXPECT_EQ(bulges[1], 0.5);
    const auto* readTable = AcDbTable::cast(entities[6]);
    ASSERT_NE(readTable, nullptr);
    EXPECT_EQ(readTable->textString(1, 1), L"42.5");
    EXPECT_EQ(readTable->columnWidth(1), 17.0);

    AcDbLayerTable* readLayers = nullptr;
    copy.getLayerTable(readLayers, AcDb::kForRead);
    AcDbLayerTableRecord* layer = nullptr;
    // ASSERT guards the calls on layer below, which stays null when the lookup fails.
    ASSERT_EQ(readLayers->getAt(L"zonimax", layer, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(layer->isLocked());
    EXPECT_TRUE(layer->isOff());
    layer->close();
    readLayers->close();

    AcDbDictionary* readGroups = nullptr;
    copy.getGroupDictionary(readGroups, AcDb::kForRead);
    EXPECT_EQ(readGroups->numEntries(), 1);
    AcDbGroup* readGroup = nullptr;
    ASSERT_EQ(readGroups->getAt(L"*A1", readGroup, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(readGroup->isAnonymous());
    EXPECT_EQ(readGroup->numEntities(), 2);
    readGroup->close();
    readGroups->close();
}

// Two kinds of damage are told apart. A broken group structure or an unreadable number ends the
// whole read with eDxfReadError, while an entity whose contents make no sense is skipped and
// counted and the read still succeeds.
TEST(DxfReader, DamagedFilesGiveAClearErrorOrASkippedEntity)
{
    struct Case
    {
        std::string name;
        std::string bytes;
        // Part of the expected message. When empty, the read must succeed, and only then are the
        // two fields below looked at.
        std::wstring error;
        int skipped;
        // Part of a warning that must turn up; empty when the case asks for none.
        std::wstring warning;
    };
    // A sound line from (0, 0) to (1, 1), placed beside damaged contents so that the reader has
    // something valid to go on with.
    const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    // The binary marker is given its length of 22 because it ends in a zero byte, at which a plain
    // literal would stop. 1e999 is beyond the range of a double and so counts as no number. The
    // short spline has two knots and two control points, where degree 3 needs at least four
    // control points and eight knots. The hatch, the table and the polyline claim huge counts: the
    // first two are skipped, but the polyline is read from the vertices actually present, so a
    // claimed count must not decide how much memory is taken.
    const std::vector<Case> cases = {
        {"empty file", "", L"no DXF groups", 0, L""},
        {"not DXF", "hello\nworld\n", L"line 1: group code expected", 0, L""},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), L"binary DXF is not supported", 0, L""},
        {"number that is no number", Drawing("0\nLINE\n10\nabc\n"), L"group 10 expects a number", 0, L""},
        {"infinite number", Drawing("0\nCIRCLE\n40\n1e999\n"), L"group 40 expects a number", 0, L""},
        {"ends after a code", "0\nSECTION\n2", L"ends after a group code", 0, L""},
        {"section without ENDSEC", "0\nSECTION\n2\nENTITIES\n" + line, L"has no ENDSEC", 0, L""},
        {"first group not 0", "8\n0\n", L"group 0 expected", 0, L""},
        {"spline with too few knots",
         Drawing(line + "0\nSPLINE\n71\n3\n40\n0\n40\n1\n10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n"), L"", 1,
         L"do not make a spline"},
        {"spline of a single fit point", Drawing("0\nSPLINE\n71\n3\n11\n0\n21\n0\n31\n0\n"), L"", 1, L"fit points"},
        {"spline of one fit point twice", Drawing("0\nSPLINE\n71\n3\n11\n2\n21\n1\n11\n2\n21\n1\n"), L"", 1,
         L"fit points"},
        {"hatch whose loops break off", Drawing("0\nHATCH\n2\nSOLID\n91\n1000000000\n92\n2\n72\n0\n73\n1\n93\n5\n"),
         L"", 1, L"boundary data"},
        {"table of a billion cells", Drawing("0\nACAD_TABLE\n100\nAcDbTable\n91\n100000\n92\n100000\n171\n1\n"), L"",
         1, L"bad table size"},
        {"polyline claiming many vertices",
         Drawing("0\nLWPOLYLINE\n90\n1000000000000\n10\n0\n20\n0\n10\n1\n20\n0\n"), L"", 0, L""},
        {"unknown entities", Drawing("0\nSOLID\n10\n0\n0\nDIMENSION\n2\nX\n" + line), L"", 2, L""},
        {"block that inserts itself",
         Drawing("0\nINSERT\n2\nLoop\n10\n0\n20\n0\n",
                 "0\nBLOCK\n2\nLoop\n70\n0\n10\n0\n20\n0\n" + line + "0\nINSERT\n2\nLoop\n10\n1\n20\n0\n0\nENDBLK\n"),
         L"", 0, L"contain itself"},
    };
    // Each case gets its own database and reader, so skipped entities and warnings of one case
    // cannot count in the next.
    for (const Case& c : cases) {
        AcDbDatabase db;
        DxfReader reader;
        const Acad::ErrorStatus es = reader.readBytes(c.bytes, db);
        if (!c.error.empty()) {
            EXPECT_EQ(es, Acad::eDxfReadError) << c.name;
            // Only a part of the message is compared, which leaves room for a line number or other
            // detail around it.
            EXPECT_NE(reader.error().find(c.error), std::wstring::npos)
                << c.name << ": " << std::string(reader.error().begin(), reader.error().end());
            continue;
        }
        EXPECT_EQ(es, Acad::eOk) << c.name << ": " << std::string(reader.error().begin(), reader.error().end());
        EXPECT_EQ(reader.skippedCount(), c.skipped) << c.name;
        // Starts out true when no warning is asked for. Otherwise one matching warning is enough,
        // and further ones do no harm.
        bool warned = c.warning.empty();
        for (const std::wstring& warning : reader.warnings())
            warned = warned || warning.find(c.warning) != std::wstring::npos;
        EXPECT_TRUE(warned) << c.name;
    }
}

// Fit data the peer library cannot interpolate (its tangent estimate
// divides by zero on straight runs) or would make singular (a fit point
// given twice): the curve still runs through every fit point, at the
// chord-length parameter of each, and a straight run stays straight.
TEST(DxfReader, FitPointSplinesRunThroughTheirFitPoints)
{
    struct Case
    {
        std::string name;
        std::vector<AcGePoint3d> fit;
        // The fit points without the repeated neighbour. All expected values are worked out from
        // this list, while the file is written from fit.
        std::vector<AcGePoint3d> distinct;
        // Set when the points lie on one line, in which case the control points are checked as
        // well.
        bool straight;
    };
    const std::vector<Case> cases = {
        {"on one line", {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {4, 4, 0}}, {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {4, 4, 0}}, true},
        {"two points", {{1, 2, 3}, {4, 6, 3}}, {{1, 2, 3}, {4, 6, 3}}, true},
        {"a point given twice", {{0, 0, 0}, {2, 1, 0}, {2, 1, 0}, {4, 0, 0}, {5, 3, 0}},
         {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {5, 3, 0}}, false},
    };
    for (const Case& c : cases) {
        // The record gives only the degree and the fit points, with neither knots nor control
        // points, so the reader has to work out the curve itself.
        std::string record = "0\nSPLINE\n71\n3\n";
        // to_string() writes six decimals. The coordinates are whole numbers, so they reach the
        // file without loss and the tight tolerance below holds.
        for (const AcGePoint3d& p : c.fit)
            record += "11\n" + std::to_string(p.x) + "\n21\n" + std::to_string(p.y) + "\n31\n" +
                      std::to_string(p.z) + "\n";
        AcDbDatabase db;
        DxfReader reader;
        ASSERT_EQ(reader.readBytes(Drawing(record), db), Acad::eOk) << c.name;
        EXPECT_EQ(reader.skippedCount(), 0) << c.name;
        const auto entities = Entities(db.modelSpaceId());
        ASSERT_EQ(entities.size(), 1u) << c.name;
        const auto* spline = AcDbSpline::cast(entities[0]);
        ASSERT_NE(spline, nullptr) << c.name;
        EXPECT_EQ(spline->degree(), 3) << c.name;
        // A cubic through n points with a knot at each inner one has n + 2 control points. Four
        // points give 6, two points give 4, and the case with five given points also gives 6,
        // because the repeated one counts once.
        EXPECT_EQ(spline->numControlPoints(), static_cast<int>(c.distinct.size()) + 2) << c.name;
        // The whole chord length, which scales the parameters to the range 0 to 1.
        double total = 0.0;
        for (std::size_t k = 1; k < c.distinct.size(); ++k)
            total += c.distinct[k].distanceTo(c.distinct[k - 1]);
        // The chord length up to point k. On the straight case the chords are 1, 2 and 1 times the
        // root of 2, so the points lie at 0, 0.25, 0.75 and 1. The sum is built in the same order
        // as total, so the last quotient is exactly 1 and cannot slip past the end of the curve
        // through rounding.
        double run = 0.0;
        for (std::size_t k = 0; k < c.distinct.size(); ++k) {
            if (k > 0)
                run += c.distinct[k].distanceTo(c.distinct[k - 1]);
            AcGePoint3d on;
            ASSERT_EQ(spline->getPointAtParam(run / total, on), Acad::eOk) << c.name;
            EXPECT_LT(on.distanceTo(c.distinct[k]), 1e-9) << c.name << " point " << k;
        }
        if (!c.straight)
            continue;
        // With a direction of length 1, the length of the cross product is the distance of a
        // control point from the line. Control points that all lie on the line keep the whole
        // curve on it, not just the fit points.
        const AcGeVector3d along = (c.distinct.back() - c.distinct.front()).normal();
        for (int i = 0; i < spline->numControlPoints(); ++i) {
            AcGePoint3d control;
            spline->getControlPointAt(i, control);
            EXPECT_LT((control - c.distinct.front()).crossProduct(along).length(), 1e-9) << c.name << " control " << i;
        }
    }
}

// The case table above covers the warning for this damage; here the question is what remains of
// the drawing. The insert in model space stays and the block keeps its line, and only the insert
// of the block within itself is gone.
TEST(DxfReader, SelfInsertingBlockLosesOnlyTheClosingReference)
{
    AcDbDatabase db;
    DxfReader reader;
    const std::string line = "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
    // The block holds a line and an insert of itself, one unit to the right. Kept as it stands,
    // that insert would let any walk through the block go round without end.
    ASSERT_EQ(reader.readBytes(Drawing("0\nINSERT\n2\nLoop\n10\n0\n20\n0\n",
                                       "0\nBLOCK\n2\nLoop\n10\n0\n20\n0\n" + line +
                                           "0\nINSERT\n2\nLoop\n10\n1\n20\n0\n0\nENDBLK\n"),
                               db),
              Acad::eOk);
    const auto top = Entities(db.modelSpaceId());
    ASSERT_EQ(top.size(), 1u);
    const auto* reference = AcDbBlockReference::cast(top[0]);
    ASSERT_NE(reference, nullptr);
    AcDbVoidPtrArray products;
    ASSERT_EQ(reference->explode(products), Acad::eOk);
    // One product is the line alone. A second one would be the inner reference.
    ASSERT_EQ(products.length(), 1);
    // The products belong to the caller and are in no database. The array holds void pointers, so
    // the cast is needed for the right destructor to run.
    delete static_cast<AcDbEntity*>(products[0]);
}

TEST(DxfReader, TextsDecodeUnicodeEscapesAndMissingLayersAreMade)
{
    AcDbDatabase db;
    DxfReader reader;
    // Each escape takes four hex digits: 0416 is the Cyrillic letter Zhe and 004B is K. They
    // follow one another directly and then a plain "!", so a decoder that takes too many or too
    // few characters shows at once. The doubled backslash is C++ spelling; the file holds one.
    ASSERT_EQ(reader.readBytes(Drawing("0\nTEXT\n8\nNew layer\n10\n0\n20\n0\n40\n2\n1\n\\U+0416\\U+004B!\n"), db),
              Acad::eOk);
    const auto entities = Entities(db.modelSpaceId());
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_STREQ(AcDbText::cast(entities[0])->textString(), L"\u0416K!");
    // The file has no layer table at all, so the reader has to make this layer from the name on
    // the entity. The id checked next shows that a layer stands behind the name.
    EXPECT_STREQ(entities[0]->layer(), L"New layer");
    EXPECT_FALSE(entities[0]->layerId().isNull());
}

// Comments (group 999) may stand anywhere, also between the groups of an
// entity, and whatever follows the end marker is not read: each drawing
// below holds its two lines.
TEST(DxfReader, CommentsAndTextAfterTheEndAreLeftOut)
{
    const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    // One comment comes straight after the entity's start, the other between the x and the y of a
    // point. The second has an empty text, yet that empty line is still its value: a reader that
    // passed over it would take every later value for a code.
    const std::string commented = "0\nLINE\n999\nfrom a survey\n8\n0\n10\n0\n999\n\n20\n0\n11\n1\n21\n1\n";
    // The words after the end are no group codes and would raise an error if they were read, while
    // the extra groups would add a third line. Between them the two cases show that reading stops
    // at the first EOF.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"comment before everything", "999\ndxfrw 0.6\n" + Drawing(line + line)},
        {"comments inside an entity", Drawing(commented + line)},
        {"comment between sections", "999\nx\n0\nSECTION\n2\nENTITIES\n" + line + "999\ny\n" + line +
                                          "0\nENDSEC\n999\nz\n0\nEOF\n"},
        {"text after the end", Drawing(line + line) + "ignore\nthis\nand this\n"},
        {"groups after the end", Drawing(line + line) + line + "0\nEOF\n"},
    };
    for (const auto& c : cases) {
        AcDbDatabase db;
        DxfReader reader;
        ASSERT_EQ(reader.readBytes(c.second, db), Acad::eOk)
            << c.first << ": " << std::string(reader.error().begin(), reader.error().end());
        EXPECT_EQ(Entities(db.modelSpaceId()).size(), 2u) << c.first;
        EXPECT_EQ(reader.skippedCount(), 0) << c.first;
    }
}

// Lines may end in \n, \r\n or \r, and the last one may have no end at
// all: each reads the same drawing, and a fault is reported on its line.
TEST(DxfReader, LineEndsOfEveryKindReadAlike)
{
    const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    const std::string drawing = Drawing(line + line);
    // Puts the given end in place of each \n. The text must come with plain \n ends, since a \r
    // already in it would be kept and doubled.
    const auto withEnds = [](std::string text, const std::string& end) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? end : std::string(1, c);
        return out;
    };
    // For the drawings without a last line end, the final \n is cut off before the ends are
    // replaced. Cutting afterwards would leave a lone \r behind in the \r\n form.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\\n", drawing},
        {"\\r\\n", withEnds(drawing, "\r\n")},
        {"\\r", withEnds(drawing, "\r")},
        {"no end after EOF", drawing.substr(0, drawing.size() - 1)},
        {"\\r\\n, none after EOF", withEnds(drawing.substr(0, drawing.size() - 1), "\r\n")},
    };
    for (const auto& c : cases) {
        AcDbDatabase db;
        DxfReader reader;
        ASSERT_EQ(reader.readBytes(c.second, db), Acad::eOk)
            << c.first << ": " << std::string(reader.error().begin(), reader.error().end());
        EXPECT_EQ(Entities(db.modelSpaceId()).size(), 2u) << c.first;
    }
    // Line 9 holds the code "x" in every form of the same damaged file.
    const std::string damaged = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\nx\n0\n";
    for (const char* end : {"\n", "\r\n", "\r"}) {
        AcDbDatabase db;
        DxfReader reader;
        EXPECT_EQ(reader.readBytes(withEnds(damaged, end), db), Acad::eDxfReadError);
        // rfind() with position 0 looks only at the start of the text, so the message has to begin
        // with the line number.
        EXPECT_EQ(reader.error().rfind(L"line 9: group code expected", 0), 0u)
            << std::string(reader.error().begin(), reader.error().end());
    }
}

// A block array (an insert with columns and rows) reads as one reference
// per cell, spaced along the insert's own rotated axes; an array of a
// billion cells is damage and is skipped.
TEST(DxfReader, BlockArraysBecomeOneReferencePerCell)
{
    // A closed unit square with its base point at the origin, so the position of each reference is
    // that of its cell.
    const std::string square = "0\nBLOCK\n2\nCell\n70\n0\n10\n0\n20\n0\n0\nLWPOLYLINE\n90\n4\n70\n1\n10\n0\n20\n0\n"
                               "10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n0\nENDBLK\n";
    AcDbDatabase db;
    DxfReader reader;
    // The insert stands at (10, 0), turned by 90 degrees, with 3 columns 2 apart and 2 rows 3
    // apart. The file gives the angle in degrees, the reference holds it in radians.
    ASSERT_EQ(reader.readBytes(Drawing("0\nINSERT\n2\nCell\n10\n10\n20\n0\n50\n90\n70\n3\n71\n2\n44\n2\n45\n3\n",
                                       square),
                               db),
              Acad::eOk);
    std::vector<AcGePoint3d> positions;
    for (const AcDbEntity* entity : Entities(db.modelSpaceId())) {
        const auto* reference = AcDbBlockReference::cast(entity);
        ASSERT_NE(reference, nullptr);
        EXPECT_NEAR(reference->rotation(), AcGeParam::kPi / 2, 1e-12);
        positions.push_back(reference->position());
    }
    // Turned a quarter: the columns run up, the rows to the left.
    const std::vector<AcGePoint3d> expected = {{10, 0, 0}, {10, 2, 0}, {10, 4, 0}, {7, 0, 0}, {7, 2, 0}, {7, 4, 0}};
    // Stops the test before the loop could index past the end of a shorter list.
    ASSERT_EQ(positions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(positions[i].distanceTo(expected[i]), 0.0, 1e-12) << i;

    AcDbDatabase damaged;
    DxfReader again;
    // 100000 by 100000 cells from a few bytes of file. The read as a whole succeeds, the insert
    // counts as one skipped entity, and no part of the array may be left in model space.
    ASSERT_EQ(again.readBytes(Drawing("0\nINSERT\n2\nCell\n10\n0\n20\n0\n70\n100000\n71\n100000\n", square), damaged),
              Acad::eOk);
    EXPECT_TRUE(Entities(damaged.modelSpaceId()).empty());
    EXPECT_EQ(again.skippedCount(), 1);
}

// A table whose title cell spans its three columns and with a block drawn
// in a cell: the title reads as one cell (no grid line inside it), and the
// block, fitted into its cell, is among what the table explodes into.
TEST(DxfReader, TablesKeepMergedCellsAndBlocksInCells)
{
    // The table names its block by the handle 1F, which is given here as the owner in group 330,
    // not by the block's own handle 20. The file has no block record table, so this group is the
    // only link between the two.
    const std::string mark = "0\nBLOCK\n5\n20\n330\n1F\n2\nMark\n70\n0\n10\n0\n20\n0\n"
                             "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n";
    // Three rows of heights 2, 1 and 1.5 and three columns of width 4. The title cell carries its
    // span of 3 columns by 1 row in groups 175 and 176, and the two cells it covers are still
    // listed, marked by group 173, so the cells go on being counted row by row.
    std::string table = "0\nACAD_TABLE\n100\nAcDbEntity\n100\nAcDbBlockReference\n10\n0\n20\n0\n"
                        "100\nAcDbTable\n91\n3\n92\n3\n141\n2\n141\n1\n141\n1.5\n142\n4\n142\n4\n142\n4\n"
                        "171\n1\n175\n3\n176\n1\n1\nPlan\n171\n1\n173\n1\n171\n1\n173\n1\n";
    // With three cells to a row, cell 7 is row 2, column 1. Group 171 set to 2 makes it a block
    // cell, 340 names the block and 174 asks for it to be fitted.
    for (int cell = 3; cell < 9; ++cell)
        table += cell == 7 ? "171\n2\n340\n1F\n174\n1\n" : "171\n1\n1\nx\n";
    AcDbDatabase db;
    DxfReader reader;
    ASSERT_EQ(reader.readBytes(Drawing(table, mark), db), Acad::eOk)
        << std::string(reader.error().begin(), reader.error().end());
    const auto top = Entities(db.modelSpaceId());
    ASSERT_EQ(top.size(), 1u);
    const auto* read = AcDbTable::cast(top[0]);
    ASSERT_NE(read, nullptr);
    // Starts at -1, which is no column, so a result that was not filled in cannot pass for column
    // 0.
    int minColumn = -1;
    int maxColumn = -1;
    // Asks about a covered cell instead of the one that holds the title; both belong to the same
    // range. The row limits are not wanted and are passed as null.
    EXPECT_TRUE(read->isMergedCell(0, 1, nullptr, nullptr, &minColumn, &maxColumn));
    EXPECT_EQ(minColumn, 0);
    EXPECT_EQ(maxColumn, 2);
    EXPECT_FALSE(read->isMergedCell(1, 1));
    EXPECT_FALSE(read->blockTableRecordId(2, 1).isNull());

    AcDbVoidPtrArray products;
    ASSERT_EQ(read->explode(products), Acad::eOk);
    int lines = 0;
    // These pointers lead into products, so the entities may be deleted only after the checks on
    // the circles.
    std::vector<const AcDbCircle*> circles;
    for (int i = 0; i < products.length(); ++i) {
        const auto* entity = static_cast<const AcDbEntity*>(products[i]);
        if (AcDbLine::cast(entity) != nullptr) {
            ++lines;
            // No grid line crosses the title cell, the top 2 units.
            const auto* line = AcDbLine::cast(entity);
            // Picks the upright lines inside the table, at x = 4 and x = 8. The table hangs down
            // from y = 0, so the higher end of such a line must be at -2 or below.
            if (line->startPoint().x == line->endPoint().x && line->startPoint().x > 0 && line->startPoint().x < 12) {
                EXPECT_LE(std::fmax(line->startPoint().y, line->endPoint().y), -2.0 + 1e-12);
            }
        }
        if (const auto* circle = AcDbCircle::cast(entity))
            circles.push_back(circle);
    }
    // Four rows of borders and four columns, the inner two of them below
    // the title only.
    EXPECT_EQ(lines, 8);
    ASSERT_EQ(circles.size(), 1u);
    // Fitted into the cell of width 4 and height 1.5, at its middle.
    EXPECT_NEAR(circles[0]->radius(), 0.75, 1e-12);
    // The circle is 2 wide and 2 high, and the smaller of 4 / 2 and 1.5 / 2 is 0.75, which scales
    // its radius of 1. The cell runs from x = 4 to 8 and from y = -3 to -4.5, so its middle is (6,
    // -3.75).
    EXPECT_NEAR(circles[0]->center().distanceTo(AcGePoint3d(6, -3.75, 0)), 0.0, 1e-12);
    for (int i = 0; i < products.length(); ++i)
        delete static_cast<AcDbEntity*>(products[i]);
}

// A block in a cell that holds a reference to another block: the table
// explodes into the curves of both, the nested block expanded through its
// reference and fitted with the rest, and no reference is left over.
TEST(DxfReader, ABlockNestedInACellsBlockIsExpanded)
{
    // Dot is a circle of radius 1. Mark holds a circle of its own and Dot inserted 3 units to the
    // right, so its contents run from x = -1 to 4. The table reaches Mark through 1F, and Mark
    // reaches Dot by name.
    const std::string blocks = "0\nBLOCK\n5\n30\n330\n2F\n2\nDot\n70\n0\n10\n0\n20\n0\n"
                               "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n"
                               "0\nBLOCK\n5\n20\n330\n1F\n2\nMark\n70\n0\n10\n0\n20\n0\n"
                               "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n0\nINSERT\n2\nDot\n10\n3\n20\n0\n0\nENDBLK\n";
    std::string table = "0\nACAD_TABLE\n100\nAcDbEntity\n100\nAcDbBlockReference\n10\n0\n20\n0\n"
                        "100\nAcDbTable\n91\n3\n92\n3\n141\n2\n141\n1\n141\n1.5\n142\n4\n142\n4\n142\n4\n";
    // The same grid as in the test before but with no merged title, so all nine cells are written
    // here and cell 7 again holds the block.
    for (int cell = 0; cell < 9; ++cell)
        table += cell == 7 ? "171\n2\n340\n1F\n174\n1\n" : "171\n1\n1\nx\n";
    AcDbDatabase db;
    DxfReader reader;
    ASSERT_EQ(reader.readBytes(Drawing(table, blocks), db), Acad::eOk)
        << std::string(reader.error().begin(), reader.error().end());
    const auto top = Entities(db.modelSpaceId());
    ASSERT_EQ(top.size(), 1u);
    const auto* read = AcDbTable::cast(top[0]);
    ASSERT_NE(read, nullptr);

    AcDbVoidPtrArray products;
    ASSERT_EQ(read->explode(products), Acad::eOk);
    std::vector<AcGePoint3d> centres;
    // Counts references among the products. One left over would mean that the inner block was
    // passed on unexpanded.
    int references = 0;
    for (int i = 0; i < products.length(); ++i) {
        const auto* entity = static_cast<const AcDbEntity*>(products[i]);
        if (AcDbBlockReference::cast(entity) != nullptr)
            ++references;
        if (const auto* circle = AcDbCircle::cast(entity)) {
            // Both circles must shrink by the same 0.75. A nested block scaled on its own would
            // come out with another radius.
            EXPECT_NEAR(circle->radius(), 0.75, 1e-12);
            centres.push_back(circle->center());
        }
    }
    EXPECT_EQ(references, 0);
    // The two circles span 5 by 2: fitted into the cell of 4 by 1.5 at
    // (6, -3.75) at three quarters of their size.
    ASSERT_EQ(centres.size(), 2u);
    // Sorted by x, so the test does not depend on the order in which the table hands out its
    // products.
    std::sort(centres.begin(), centres.end(), [](const AcGePoint3d& a, const AcGePoint3d& b) { return a.x < b.x; });
    // The middle of the contents, x = 1.5, goes to the middle of the cell, x = 6. The circles at 0
    // and 3 lie 1.5 to either side, which at 0.75 is 1.125.
    EXPECT_NEAR(centres[0].distanceTo(AcGePoint3d(4.875, -3.75, 0)), 0.0, 1e-12);
    EXPECT_NEAR(centres[1].distanceTo(AcGePoint3d(7.125, -3.75, 0)), 0.0, 1e-12);
    for (int i = 0; i < products.length(); ++i)
        delete static_cast<AcDbEntity*>(products[i]);
}
