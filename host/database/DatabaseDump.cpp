/*
 * Turns a drawing database into one JSON text: current settings, layers, text styles, blocks with
 * their entities, and groups. toJson walks them in that fixed order and feeds a Json writer;
 * Entity writes one object per entity, and CurveMeasures adds values that curves share. Objects
 * are looked up through Resident, so an erased table or record is passed over instead of stopping
 * the dump. Calls to open and close must pair up, because the writer doesn't check nesting.
 */
#include "host/database/DatabaseDump.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <memory>
#include <sstream>

#include "host/database/AcDb2dPolyline.h"
#include "host/database/AcDb3dPolyline.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbBlockTable.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbDictionary.h"
#include "host/database/AcDbDictionaryIterator.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbGroup.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbLayerTable.h"
#include "host/database/AcDbLayerTableRecord.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbObjectSlot.h"
#include "host/database/AcDbPoint.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbSpline.h"
#include "host/database/AcDbTable.h"
#include "host/database/AcDbText.h"
#include "host/database/AcDbTextStyleTable.h"
#include "host/database/AcDbTextStyleTableRecord.h"
#include "host/database/DbText.h"

namespace
{
// Gives the live object behind an id as a T, or null when the id is not valid, is erased or leads
// to another class. The pointer is borrowed, and callers must test it before use.
template <typename T>
const T* Resident(const AcDbObjectId& id)
{
    return id.isValid() && !id.isErased() ? T::cast(id.slot()->object) : nullptr;
}

// Writes one JSON object at a time: members are added in order, commas
// placed between them.
class Json
{
public:
    Json()
    {
        // The classic locale fixes the decimal point and leaves out digit grouping, whatever the
        // global locale is; under another one 1234.5 could come out as 1.234,5.
        m_out.imbue(std::locale::classic());
        // Ten significant digits: 1234.56789012 is written as 1234.56789.
        m_out << std::setprecision(10);
    }

    // One flag serves every depth. A container starts with m_first true, so its first member gets
    // no comma, and close sets it to false because the parent then holds at least one member. An
    // array a with 1 and 2 followed by a member b gives "a": [1, 2], "b".
    void open(const char* key, char bracket)
    {
        separate();
        if (key != nullptr)
            m_out << '"' << key << "\": ";
        m_out << bracket;
        m_first = true;
    }
    void close(char bracket)
    {
        m_out << bracket;
        m_first = false;
    }
    void string(const char* key, const std::wstring& value)
    {
        member(key);
        m_out << '"';
        for (char c : DbText::toUtf8(value)) {
            if (c == '"' || c == '\\')
                m_out << '\\' << c;
            else if (static_cast<unsigned char>(c) < 0x20)
                m_out << "\\u" << std::hex << std::setw(4) << std::setfill('0') << static_cast<int>(c) << std::dec
                      << std::setfill(' ');
            else
                m_out << c;
        }
        m_out << '"';
    }
    // Negative zero falls under the limit too, so it is written as 0 and not as -0.
    void number(const char* key, double value)
    {
        member(key);
        // Tiny rounding noise reads as zero, so that dumps stay stable.
        m_out << (std::fabs(value) < 1e-12 ? 0.0 : value);
    }
    void integer(const char* key, long long value)
    {
        member(key);
        m_out << value;
    }
    void boolean(const char* key, bool value)
    {
        member(key);
        m_out << (value ? "true" : "false");
    }
    void point(const char* key, const AcGePoint3d& p)
    {
        open(key, '[');
        number(nullptr, p.x);
        number(nullptr, p.y);
        number(nullptr, p.z);
        close(']');
    }
    // Adding the vector to the origin lets point do the work, so vectors are also written as [x,
    // y, z].
    void vector(const char* key, const AcGeVector3d& v) { point(key, AcGePoint3d::kOrigin + v); }
    std::string str() const { return m_out.str(); }

private:
    void separate()
    {
        if (!m_first)
            m_out << ", ";
        m_first = false;
    }
    // Keys are written without escaping, so they have to be plain names. A null key is for array
    // items, which have none.
    void member(const char* key)
    {
        separate();
        if (key != nullptr)
            m_out << '"' << key << "\": ";
    }

    std::ostringstream m_out;
    bool m_first = true;
};

// Upper-case digits without a prefix: 255 gives FF.
std::wstring Hex(std::uint64_t handle)
{
    std::wostringstream out;
    out << std::uppercase << std::hex << handle;
    return out.str();
}

// An id that doesn't lead to a live record gives an empty name, so the member is still written.
std::wstring NameOf(const AcDbObjectId& id)
{
    if (const auto* record = Resident<AcDbSymbolTableRecord>(id))
        return record->getName();
    return std::wstring();
}

// Points or a length that the curve can't supply are left out, not written as 0. The length is the
// distance along the curve at its end parameter.
void CurveMeasures(Json& json, const AcDbCurve& curve)
{
    AcGePoint3d start;
    AcGePoint3d end;
    double endParam = 0.0;
    double length = 0.0;
    if (curve.getStartPoint(start) == Acad::eOk && curve.getEndPoint(end) == Acad::eOk) {
        json.point("start", start);
        json.point("end", end);
    }
    if (curve.getEndParam(endParam) == Acad::eOk && curve.getDistAtParam(endParam, length) == Acad::eOk)
        json.number("length", length);
    json.boolean("closed", curve.isClosed());
}

// Writes the members common to entities, then those of the first class in the chain that fits. An
// entity of a class not listed there still gets the common part.
void Entity(Json& json, const AcDbEntity& e)
{
    json.open(nullptr, '{');
    json.string("type", e.isA()->name());
    json.string("handle", Hex(e.objectId().handle()));
    json.string("layer", e.layer());
    json.integer("color", e.colorIndex());
    // The color index is written either way, rgb only for a true color. Red, green and blue are
    // packed into one number: (255, 128, 0) gives 16711680 + 32768 + 0 = 16744448.
    if (e.color().isByColor())
        json.integer("rgb", (e.color().red() << 16) | (e.color().green() << 8) | e.color().blue());
    if (e.transparency().isByAlpha())
        json.integer("alpha", e.transparency().alpha());
    json.boolean("visible", e.visibility() == AcDb::kVisible);
    if (const auto* line = AcDbLine::cast(&e)) {
        CurveMeasures(json, *line);
    } else if (const auto* arc = AcDbArc::cast(&e)) {
        json.point("center", arc->center());
        json.number("radius", arc->radius());
        json.number("startAngle", arc->startAngle());
        json.number("endAngle", arc->endAngle());
        json.vector("normal", arc->normal());
        CurveMeasures(json, *arc);
    } else if (const auto* circle = AcDbCircle::cast(&e)) {
        // A circle doesn't go through CurveMeasures, so its object has no start, end, length or
        // closed member.
        json.point("center", circle->center());
        json.number("radius", circle->radius());
        json.vector("normal", circle->normal());
    } else if (const auto* ellipse = AcDbEllipse::cast(&e)) {
        json.point("center", ellipse->center());
        json.vector("majorAxis", ellipse->majorAxis());
        json.number("ratio", ellipse->radiusRatio());
        json.number("startParam", ellipse->startParam());
        json.number("endParam", ellipse->endParam());
        json.vector("normal", ellipse->normal());
        CurveMeasures(json, *ellipse);
    } else if (const auto* spline = AcDbSpline::cast(&e)) {
        json.integer("degree", spline->degree());
        json.boolean("rational", spline->isRational());
        json.integer("controlPoints", spline->numControlPoints());
        CurveMeasures(json, *spline);
    } else if (const auto* poly = AcDbPolyline::cast(&e)) {
        // Each vertex is [x, y, bulge] in the polyline's own plane, so a reader needs the
        // elevation and normal written below to place it in space. A bulge of 0 is a straight
        // segment, and 1 a half circle.
        json.open("vertices", '[');
        for (int i = 0; i < poly->numVerts(); ++i) {
            AcGePoint2d p;
            double bulge = 0.0;
            poly->getPointAt(static_cast<unsigned int>(i), p);
            poly->getBulgeAt(i, bulge);
            json.open(nullptr, '[');
            json.number(nullptr, p.x);
            json.number(nullptr, p.y);
            json.number(nullptr, bulge);
            json.close(']');
        }
        json.close(']');
        json.number("elevation", poly->elevation());
        json.vector("normal", poly->normal());
        double area = 0.0;
        if (poly->getArea(area) == Acad::eOk)
            json.number("area", area);
        CurveMeasures(json, *poly);
    } else if (const auto* flat = AcDb2dPolyline::cast(&e)) {
        json.integer("vertexCount", flat->numVerts());
        CurveMeasures(json, *flat);
    } else if (const auto* space = AcDb3dPolyline::cast(&e)) {
        json.integer("vertexCount", space->numVerts());
        CurveMeasures(json, *space);
    } else if (const auto* point = AcDbPoint::cast(&e)) {
        json.point("position", point->position());
    } else if (const auto* reference = AcDbBlockReference::cast(&e)) {
        json.string("block", NameOf(reference->blockTableRecord()));
        json.point("position", reference->position());
        const AcGeScale3d scale = reference->scaleFactors();
        // The point only serves to reuse the array output; these are factors, not a place.
        json.point("scale", AcGePoint3d(scale.sx, scale.sy, scale.sz));
        json.number("rotation", reference->rotation());
    } else if (const auto* text = AcDbText::cast(&e)) {
        json.string("text", text->textString());
        json.point("position", text->position());
        json.number("height", text->height());
        json.number("rotation", text->rotation());
    } else if (const auto* mtext = AcDbMText::cast(&e)) {
        json.string("contents", mtext->contents());
        json.point("location", mtext->location());
        json.number("height", mtext->textHeight());
        json.integer("attachment", mtext->attachment());
    } else if (const auto* hatch = AcDbHatch::cast(&e)) {
        json.string("pattern", hatch->patternName());
        json.open("loops", '[');
        // Each loop is reduced to its number of points; its type and bulges are fetched by the
        // same call but not written.
        for (int i = 0; i < hatch->numLoops(); ++i) {
            int type = 0;
            AcGePoint2dArray points;
            AcGeDoubleArray bulges;
            hatch->getLoopAt(i, type, points, bulges);
            json.integer(nullptr, points.length());
        }
        json.close(']');
    } else if (const auto* table = AcDbTable::cast(&e)) {
        json.integer("rows", table->numRows());
        json.integer("columns", table->numColumns());
        json.point("position", table->position());
        json.open("cells", '[');
        // One inner array per row, with blank cells kept as empty strings, so an item's place in
        // the array gives its column.
        for (int r = 0; r < table->numRows(); ++r) {
            json.open(nullptr, '[');
            for (int c = 0; c < table->numColumns(); ++c)
                json.string(nullptr, table->textString(r, c));
            json.close(']');
        }
        json.close(']');
    }
    json.close('}');
}
}

// Sections are opened and closed outside the lookups, so a table that can't be found gives an
// empty array and the top-level members stay the same for each database.
std::string DatabaseDump::toJson(const AcDbDatabase& db)
{
    Json json;
    json.open(nullptr, '{');
    json.open("current", '{');
    json.string("layer", NameOf(db.clayer()));
    json.string("textStyle", NameOf(db.textstyle()));
    json.number("textSize", db.textsize());
    json.boolean("fillMode", db.fillmode());
    json.integer("color", db.cecolor().colorIndex());
    json.close('}');

    json.open("layers", '[');
    if (const auto* layers = Resident<AcDbLayerTable>(db.layerTableId()))
        for (const AcDbObjectId& id : layers->recordIds())
            if (const auto* layer = Resident<AcDbLayerTableRecord>(id)) {
                json.open(nullptr, '{');
                json.string("name", layer->getName());
                json.integer("color", layer->color().colorIndex());
                json.boolean("locked", layer->isLocked());
                json.boolean("off", layer->isOff());
                json.boolean("frozen", layer->isFrozen());
                json.boolean("hidden", layer->isHidden());
                json.close('}');
            }
    json.close(']');

    json.open("textStyles", '[');
    if (const auto* styles = Resident<AcDbTextStyleTable>(db.textStyleTableId()))
        for (const AcDbObjectId& id : styles->recordIds())
            if (const auto* style = Resident<AcDbTextStyleTableRecord>(id)) {
                json.open(nullptr, '{');
                json.string("name", style->getName());
                json.number("height", style->textSize());
                json.close('}');
            }
    json.close(']');

    json.open("blocks", '[');
    if (const auto* blocks = Resident<AcDbBlockTable>(db.blockTableId()))
        for (const AcDbObjectId& id : blocks->recordIds())
            if (const auto* block = Resident<AcDbBlockTableRecord>(id)) {
                json.open(nullptr, '{');
                json.string("name", block->getName());
                json.boolean("xref", block->isFromExternalReference());
                json.point("origin", block->origin());
                json.open("entities", '[');
                // Entities come in the order of entityIds, with erased ones left out.
                for (const AcDbObjectId& entity : block->entityIds())
                    if (const auto* e = Resident<AcDbEntity>(entity))
                        Entity(json, *e);
                json.close(']');
                json.close('}');
            }
    json.close(']');

    json.open("groups", '[');
    if (const auto* dictionary = Resident<AcDbDictionary>(db.groupDictionaryId())) {
        // newIterator hands its iterator over to the caller, so the unique_ptr is what frees it.
        std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
        for (; !it->done(); it->next())
            if (const auto* group = Resident<AcDbGroup>(it->objectId())) {
                json.open(nullptr, '{');
                json.string("key", it->name());
                json.boolean("anonymous", group->isAnonymous());
                json.string("description", group->description());
                json.open("entities", '[');
                AcDbObjectIdArray members;
                group->allEntityIds(members);
                // Members are written as handles in the same form as an entity's handle member, so
                // a reader can match the two. These ids are not looked up through Resident, unlike
                // the entities of a block.
                for (const AcDbObjectId& member : members)
                    json.string(nullptr, Hex(member.handle()));
                json.close(']');
                json.close('}');
            }
    }
    json.close(']');
    json.close('}');
    return json.str() + "\n";
}
