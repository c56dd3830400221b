/*
 * Turns a database into the text of an ASCII DXF drawing and stores it in a file. A writer object
 * walks the block records twice, once for block definitions and once for the entities of the
 * layouts, and puts group code and value pairs into a single buffer. That buffer also deals out
 * handles, so its counter is shared by the whole run. The sections are produced out of file order
 * and cut from the buffer one by one, because tables met on the way add blocks and the header
 * needs the final handle counter. They are joined in file order at the end.
 */
#include "host/database/DxfWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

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
#include "host/database/AcDbMPolygon.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbMline.h"
#include "host/database/AcDbObjectSlot.h"
#include "host/database/AcDbPoint.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/AcDbRegion.h"
#include "host/database/AcDbSpline.h"
#include "host/database/AcDbTable.h"
#include "host/database/AcDbTableStyle.h"
#include "host/database/AcDbText.h"
#include "host/database/AcDbTextStyleTable.h"
#include "host/database/AcDbTextStyleTableRecord.h"
#include "host/database/DbGeom.h"
#include "host/database/DbText.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGePlane.h"

namespace
{
// Radians in one degree. Dividing an angle in radians by it gives degrees, so pi/2 becomes 90.
const double kDegree = AcGeParam::kPi / 180.0;

// Gives null for an invalid or erased id and for an object of another type, so callers can test
// the pointer alone. Validity is checked first, before the slot is touched. The pointer is
// borrowed: nothing here deletes it.
template <typename T>
const T* Resident(const AcDbObjectId& id)
{
    return id.isValid() && !id.isErased() ? T::cast(id.slot()->object) : nullptr;
}

// Collects DXF groups, each a line with the code and a line with the value, and hands out handles.
// The two jobs are independent: emptying the text does not turn back the handle counter.
class Output
{
public:
    explicit Output(std::uint64_t firstFreeHandle) : m_next(firstFreeHandle)
    {
        // A stream starts with the global locale, which may write 1234.5 as 1.234,5. The classic
        // locale keeps the point as decimal sign and leaves out digit grouping.
        m_text.imbue(std::locale::classic());
        // Seventeen significant digits are enough to read back exactly the same double.
        m_text << std::setprecision(17);
    }

    // Writes the bytes as they come. Callers must pass text that is already UTF-8 and has no line
    // breaks; the wide overload below sees to both.
    void text(int code, const std::string& value) { m_text << code << "\n" << value << "\n"; }
    void text(int code, const std::wstring& value)
    {
        // Line breaks would break the group structure.
        std::wstring clean = value;
        // Each break character becomes one blank, so a carriage return with a line feed leaves two
        // blanks.
        for (wchar_t& c : clean)
            if (c == L'\n' || c == L'\r')
                c = L' ';
        text(code, DbText::toUtf8(clean));
    }
    void integer(int code, long long value) { m_text << code << "\n" << value << "\n"; }
    // A stream would write an infinity or a NaN as a word, which does not parse as a number, so 0
    // goes out instead.
    void number(int code, double value) { m_text << code << "\n" << (std::isfinite(value) ? value : 0.0) << "\n"; }
    // The y and z codes lie 10 and 20 above the x code: a point with code 11 fills the groups 11,
    // 21 and 31, and one with code 210 fills 210, 220 and 230.
    void point(int code, const AcGePoint3d& p)
    {
        number(code, p.x);
        number(code + 10, p.y);
        number(code + 20, p.z);
    }
    // Handles are upper-case hexadecimal without a prefix, so 255 is written as FF.
    void handle(int code, std::uint64_t value)
    {
        // A stream of its own, because the hex setting stays on a stream once set; on the shared
        // buffer, later integers would come out in hexadecimal too.
        std::ostringstream hex;
        hex << std::uppercase << std::hex << value;
        text(code, hex.str());
    }
    // Returns the current value and then advances, so two calls on one Output give different
    // handles.
    std::uint64_t newHandle() { return m_next++; }
    // The next handle not yet given out. It is final only when no more calls to newHandle follow.
    std::uint64_t handseed() const { return m_next; }
    // The text written so far; the buffer starts again, the handles go on.
    std::string take()
    {
        std::string text = m_text.str();
        // Replacing the string empties the text but keeps the locale and the precision set in the
        // constructor.
        m_text.str(std::string());
        return text;
    }

private:
    std::ostringstream m_text;
    std::uint64_t m_next;
};

// Good for one run: the block lists grow during the run and are not cleared afterwards.
class Writer
{
public:
    // Objects from the database keep their own handles in the file. Things that exist only in the
    // file, such as BLOCK and ENDBLK records or exploded parts, get handles counted from one above
    // the database's seed.
    explicit Writer(const AcDbDatabase& db) : m_db(db), m_body(db.handseed() + 1) {}

    std::string run()
    {
        // The root dictionary is written late, in objects(), but its handle is fixed here and used
        // there as owner of the other dictionaries.
        m_root = m_body.newHandle();
        // Must come first: the passes for blocks, entities and block records all walk the list it
        // fills.
        collectTables();
        blocks();
        std::string blocksText = m_body.take();
        entities();
        const std::string entitiesText = m_body.take();
        // Tables met on the way are drawn in anonymous blocks, which belong
        // at the end of the blocks section.
        tableBlocks();
        // blocks() ends its text with exactly these characters, so inserting just before them puts
        // the table blocks inside the section. If the way the section is closed changes, this
        // string must change with it.
        const std::string endsec = "0\nENDSEC\n";
        blocksText.insert(blocksText.size() - endsec.size(), m_body.take());
        objects();
        const std::string objectsText = m_body.take();
        // Comes after tableBlocks(), since the BLOCK_RECORD table must also list the blocks made
        // for tables, and before the header, since it still takes new handles.
        tables(m_body);
        const std::string tablesText = m_body.take();
        // The last part that depends on the handle counter. From here to the end no handle is
        // taken, so the seed written lies above those given out during the run.
        header(m_body);
        m_body.text(0, "SECTION");
        m_body.text(2, "CLASSES");
        m_body.text(0, "ENDSEC");
        return m_body.take() + tablesText + blocksText + entitiesText + objectsText + "0\nEOF\n";
    }

private:
    // Gathers the ids of the block records, layouts included. Ids that do not resolve are left out
    // here, which is why later loops use the record of a listed id without a null test.
    void collectTables()
    {
        if (const auto* blocks = Resident<AcDbBlockTable>(m_db.blockTableId()))
            for (const AcDbObjectId& id : blocks->recordIds())
                if (Resident<AcDbBlockTableRecord>(id) != nullptr)
                    m_blocks.push_back(id);
    }

    void header(Output& out)
    {
        out.text(0, "SECTION");
        out.text(2, "HEADER");
        out.text(9, "$ACADVER");
        // In this format version text is stored as UTF-8, which matches what Output::text makes of
        // wide strings.
        out.text(1, "AC1021");
        out.text(9, "$DWGCODEPAGE");
        out.text(3, "ANSI_1252");
        out.text(9, "$HANDSEED");
        out.handle(5, m_body.handseed());
        // A current layer, text style or table style that does not resolve leaves its variable out
        // of the header altogether.
        if (const auto* layer = Resident<AcDbLayerTableRecord>(m_db.clayer())) {
            out.text(9, "$CLAYER");
            out.text(8, std::wstring(layer->getName()));
        }
        if (const auto* style = Resident<AcDbTextStyleTableRecord>(m_db.textstyle())) {
            out.text(9, "$TEXTSTYLE");
            out.text(7, std::wstring(style->getName()));
        }
        if (Resident<AcDbTableStyle>(m_db.tablestyle()) != nullptr) {
            out.text(9, "$CTABLESTYLE");
            out.text(7, tableStyleName(m_db.tablestyle()));
        }
        out.text(9, "$TEXTSIZE");
        out.number(40, m_db.textsize());
        out.text(9, "$FILLMODE");
        out.integer(70, m_db.fillmode() ? 1 : 0);
        out.text(9, "$CECOLOR");
        out.integer(62, m_db.cecolor().colorIndex());
        out.text(0, "ENDSEC");
    }

    // Opens a symbol table and leaves it open: the caller writes the records and then ENDTAB. The
    // count should be the number of records that follow, and owner 0 means that no object owns the
    // table.
    void tableHead(Output& out, const char* name, std::uint64_t handle, std::size_t count)
    {
        out.text(0, "TABLE");
        out.text(2, name);
        out.handle(5, handle);
        out.handle(330, 0);
        out.text(100, "AcDbSymbolTable");
        out.integer(70, static_cast<long long>(count));
    }

    // The groups shared by symbol table records: type, own handle, the table as owner, then the
    // base class marker followed by that of the record's class. The record's own data must come
    // directly after.
    void recordHead(Output& out, const char* type, std::uint64_t handle, std::uint64_t owner, const char* subclass)
    {
        out.text(0, type);
        out.handle(5, handle);
        out.handle(330, owner);
        out.text(100, "AcDbSymbolTableRecord");
        out.text(100, subclass);
    }

    // Writes the symbol tables. Layers, text styles and block records come from the database; the
    // others are empty or hold fixed entries. The caller passes the same Output that deals out the
    // handles, so text and handles stay in one place.
    void tables(Output& out)
    {
        out.text(0, "SECTION");
        out.text(2, "TABLES");
        const std::uint64_t vport = m_body.newHandle();
        tableHead(out, "VPORT", vport, 0);
        out.text(0, "ENDTAB");

        const std::uint64_t ltypes = m_body.newHandle();
        tableHead(out, "LTYPE", ltypes, 3);
        // The count of 3 given above belongs to this list and must change with it. Continuous has
        // to be there because the layer records below refer to it by name.
        for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
            recordHead(out, "LTYPE", m_body.newHandle(), ltypes, "AcDbLinetypeTableRecord");
            out.text(2, name);
            out.integer(70, 0);
            // Continuous is the only name in the list that starts with a capital C; the other two
            // get an empty description.
            out.text(3, name[0] == 'C' ? "Solid line" : "");
            out.integer(72, 65);
            out.integer(73, 0);
            out.number(40, 0.0);
        }
        out.text(0, "ENDTAB");

        const auto* layers = Resident<AcDbLayerTable>(m_db.layerTableId());
        // The records are gathered before anything is written, because the head of the table
        // states their number and ids that do not resolve must not be counted.
        std::vector<const AcDbLayerTableRecord*> layerRecords;
        if (layers != nullptr)
            for (const AcDbObjectId& id : layers->recordIds())
                if (const auto* layer = Resident<AcDbLayerTableRecord>(id))
                    layerRecords.push_back(layer);
        tableHead(out, "LAYER", m_db.layerTableId().handle(), layerRecords.size());
        for (const AcDbLayerTableRecord* layer : layerRecords) {
            recordHead(out, "LAYER", layer->objectId().handle(), m_db.layerTableId().handle(), "AcDbLayerTableRecord");
            out.text(2, std::wstring(layer->getName()));
            // Bit 1 is frozen and bit 4 is locked, so a layer that is both gets 5.
            out.integer(70, (layer->isFrozen() ? 1 : 0) | (layer->isLocked() ? 4 : 0));
            // A layer that is switched off has no flag bit; its colour number turns negative
            // instead, so a red layer, index 1, is written as -1. Colours that are not index
            // colours use 7 here.
            const int index = layer->color().isByACI() ? layer->color().colorIndex() : 7;
            out.integer(62, layer->isOff() ? -index : index);
            // A true colour is added as one number with red in the high byte: red 255, green 128,
            // blue 0 gives 16744448.
            if (layer->color().isByColor())
                out.integer(420, (layer->color().red() << 16) | (layer->color().green() << 8) | layer->color().blue());
            out.text(6, "Continuous");
            out.integer(370, -3);
        }
        out.text(0, "ENDTAB");

        const auto* styles = Resident<AcDbTextStyleTable>(m_db.textStyleTableId());
        std::vector<const AcDbTextStyleTableRecord*> styleRecords;
        if (styles != nullptr)
            for (const AcDbObjectId& id : styles->recordIds())
                if (const auto* style = Resident<AcDbTextStyleTableRecord>(id))
                    styleRecords.push_back(style);
        tableHead(out, "STYLE", m_db.textStyleTableId().handle(), styleRecords.size());
        for (const AcDbTextStyleTableRecord* style : styleRecords) {
            recordHead(out, "STYLE", style->objectId().handle(), m_db.textStyleTableId().handle(),
                       "AcDbTextStyleTableRecord");
            out.text(2, std::wstring(style->getName()));
            out.integer(70, 0);
            out.number(40, style->textSize());
            out.number(41, style->xScale());
            out.number(50, 0.0);
            out.integer(71, 0);
            out.number(42, 2.5);
            out.text(3, std::wstring(style->fileName()));
            out.text(4, "");
        }
        out.text(0, "ENDTAB");

        for (const char* name : {"VIEW", "UCS"}) {
            tableHead(out, name, m_body.newHandle(), 0);
            out.text(0, "ENDTAB");
        }
        const std::uint64_t appids = m_body.newHandle();
        tableHead(out, "APPID", appids, 1);
        recordHead(out, "APPID", m_body.newHandle(), appids, "AcDbRegAppTableRecord");
        out.text(2, "ACAD");
        out.integer(70, 0);
        out.text(0, "ENDTAB");
        tableHead(out, "DIMSTYLE", m_body.newHandle(), 0);
        out.text(100, "AcDbDimStyleTable");
        out.integer(71, 0);
        out.text(0, "ENDTAB");

        // Both lists count: five block records and one table in the drawing give 6. The list of
        // table blocks must be complete by now.
        tableHead(out, "BLOCK_RECORD", m_db.blockTableId().handle(), m_blocks.size() + m_tableBlocks.size());
        for (const AcDbObjectId& id : m_blocks) {
            recordHead(out, "BLOCK_RECORD", id.handle(), m_db.blockTableId().handle(), "AcDbBlockTableRecord");
            out.text(2, std::wstring(Resident<AcDbBlockTableRecord>(id)->getName()));
        }
        // These records use the handle reserved in writeTable, the same one that the ACAD_TABLE
        // entity and the BLOCK entry point to.
        for (const auto& block : m_tableBlocks) {
            recordHead(out, "BLOCK_RECORD", block.handle, m_db.blockTableId().handle(), "AcDbBlockTableRecord");
            out.text(2, block.name);
        }
        out.text(0, "ENDTAB");
        out.text(0, "ENDSEC");
    }

    // Opens a block definition. The BLOCK entry gets a new handle of its own, while "record" is
    // the handle of the block record that owns it. Entities written next belong to the block until
    // blockEnd() is called with the same record handle.
    void blockBegin(const std::wstring& name, std::uint64_t record, const AcGePoint3d& origin, int flags,
                    const std::wstring& path)
    {
        m_body.text(0, "BLOCK");
        m_body.handle(5, m_body.newHandle());
        m_body.handle(330, record);
        m_body.text(100, "AcDbEntity");
        m_body.text(8, "0");
        m_body.text(100, "AcDbBlockBegin");
        m_body.text(2, name);
        m_body.integer(70, flags);
        m_body.point(10, origin);
        m_body.text(3, name);
        m_body.text(1, path);
    }

    void blockEnd(std::uint64_t record)
    {
        m_body.text(0, "ENDBLK");
        m_body.handle(5, m_body.newHandle());
        m_body.handle(330, record);
        m_body.text(100, "AcDbEntity");
        m_body.text(8, "0");
        m_body.text(100, "AcDbBlockEnd");
    }

    // Writes a definition for each listed block. The layouts appear as well, but as an empty pair
    // of BLOCK and ENDBLK.
    void blocks()
    {
        m_body.text(0, "SECTION");
        m_body.text(2, "BLOCKS");
        for (const AcDbObjectId& id : m_blocks) {
            const auto* record = Resident<AcDbBlockTableRecord>(id);
            const bool layout = record->isLayout();
            // Bit 1 marks an anonymous block and bit 4 an external reference.
            int flags = record->isAnonymous() ? 1 : 0;
            if (record->isFromExternalReference())
                flags |= 4;
            blockBegin(record->getName(), id.handle(), record->origin(), flags, record->pathName());
            // Entities of the two spaces go to the entities section.
            if (!layout)
                for (const AcDbObjectId& entity : record->entityIds())
                    writeEntity(entity, id.handle(), false);
            blockEnd(id.handle());
        }
        m_body.text(0, "ENDSEC");
    }

    // Writes the contents of the layout blocks, the part that blocks() leaves out.
    void entities()
    {
        m_body.text(0, "SECTION");
        m_body.text(2, "ENTITIES");
        for (const AcDbObjectId& id : m_blocks) {
            const auto* record = Resident<AcDbBlockTableRecord>(id);
            if (!record->isLayout())
                continue;
            // Any layout other than model space counts as paper space, which common() marks with
            // group 67.
            const bool paper = id != m_db.modelSpaceId();
            for (const AcDbObjectId& entity : record->entityIds())
                writeEntity(entity, id.handle(), paper);
        }
        m_body.text(0, "ENDSEC");
    }

    // Writes the definitions of the blocks that writeTable put aside, with flag 1 for anonymous.
    // The origin is zero because the products were already moved there, and they get new handles
    // because they are not in the database.
    void tableBlocks()
    {
        for (const auto& block : m_tableBlocks) {
            blockBegin(block.name, block.handle, AcGePoint3d::kOrigin, 1, L"");
            for (const auto& product : block.products)
                writeFree(*product, block.handle, false);
            blockEnd(block.handle);
        }
    }

    // Writes the root dictionary, the group dictionary, the table styles and then the groups. The
    // dictionaries are linked by handle: the root names the two others, and each of those names
    // the root as its owner.
    void objects()
    {
        Output& out = m_body;
        out.text(0, "SECTION");
        out.text(2, "OBJECTS");
        out.text(0, "DICTIONARY");
        out.handle(5, m_root);
        out.handle(330, 0);
        out.text(100, "AcDbDictionary");
        out.integer(281, 1);
        out.text(3, "ACAD_GROUP");
        out.handle(350, m_db.groupDictionaryId().handle());
        out.text(3, "ACAD_TABLESTYLE");
        out.handle(350, m_db.tableStyleDictionaryId().handle());
        out.text(0, "DICTIONARY");
        out.handle(5, m_db.groupDictionaryId().handle());
        out.handle(330, m_root);
        out.text(100, "AcDbDictionary");
        out.integer(281, 1);
        // The groups are gathered first because they are needed twice: the dictionary lists names
        // and handles, and the GROUP records follow after the table styles. An entry that is not a
        // live group is missing from both.
        std::vector<std::pair<std::wstring, const AcDbGroup*>> groups;
        if (const auto* dictionary = Resident<AcDbDictionary>(m_db.groupDictionaryId())) {
            // The caller owns the iterator that newIterator() returns; the smart pointer frees it.
            std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
            for (; !it->done(); it->next())
                if (const auto* group = Resident<AcDbGroup>(it->objectId()))
                    groups.emplace_back(it->name(), group);
        }
        for (const auto& entry : groups) {
            out.text(3, entry.first);
            out.handle(350, entry.second->objectId().handle());
        }
        tableStyles(out);
        for (const auto& entry : groups) {
            const AcDbGroup* group = entry.second;
            out.text(0, "GROUP");
            out.handle(5, group->objectId().handle());
            out.handle(330, m_db.groupDictionaryId().handle());
            out.text(100, "AcDbGroup");
            out.text(300, std::wstring(group->description()));
            out.integer(70, group->isAnonymous() ? 1 : 0);
            out.integer(71, group->isSelectable() ? 1 : 0);
            // Entities with a DXF form here are written under their database handles, which is
            // what lets a group name its members by handle.
            AcDbObjectIdArray members;
            group->allEntityIds(members);
            for (const AcDbObjectId& id : members)
                out.handle(340, id.handle());
        }
        out.text(0, "ENDSEC");
    }

    // The table style dictionary and its styles.  The format knows three
    // cell styles, in the order data, header, title; other cell styles of a
    // style are not written.
    void tableStyles(Output& out)
    {
        const AcDbObjectId dictionaryId = m_db.tableStyleDictionaryId();
        std::vector<std::pair<std::wstring, const AcDbTableStyle*>> styles;
        if (const auto* dictionary = Resident<AcDbDictionary>(dictionaryId)) {
            std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
            for (; !it->done(); it->next())
                if (const auto* style = Resident<AcDbTableStyle>(it->objectId()))
                    styles.emplace_back(it->name(), style);
        }
        // Written even when there are no styles, because the root dictionary refers to it by
        // handle.
        out.text(0, "DICTIONARY");
        out.handle(5, dictionaryId.handle());
        out.handle(330, m_root);
        out.text(100, "AcDbDictionary");
        out.integer(281, 1);
        for (const auto& entry : styles) {
            out.text(3, entry.first);
            out.handle(350, entry.second->objectId().handle());
        }
        for (const auto& entry : styles) {
            const AcDbTableStyle* style = entry.second;
            out.text(0, "TABLESTYLE");
            out.handle(5, style->objectId().handle());
            out.handle(330, dictionaryId.handle());
            out.text(100, "AcDbTableStyle");
            out.text(3, entry.first);
            out.integer(70, 0);
            out.integer(71, 0);
            out.number(40, 0.06);
            out.number(41, 0.06);
            out.integer(280, 0);
            out.integer(281, 0);
            // The file gives these three sets of groups no names. They are told apart by position
            // alone, so the order must stay. The text style is one for the whole style and is
            // therefore repeated; height and alignment are asked for each cell style.
            for (const wchar_t* cellStyle : {L"_DATA", L"_HEADER", L"_TITLE"}) {
                out.text(7, styleName(style->textStyle()));
                out.number(140, style->textHeight(cellStyle));
                out.integer(170, style->alignment(cellStyle));
                out.integer(62, 0);
                out.integer(63, 7);
                out.integer(283, 0);
            }
        }
    }

    // Finds the name by searching the dictionary for the id, as the name used in the file is the
    // dictionary key. An id that is not found gives Standard.
    std::wstring tableStyleName(const AcDbObjectId& id)
    {
        if (const auto* dictionary = Resident<AcDbDictionary>(m_db.tableStyleDictionaryId())) {
            std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
            for (; !it->done(); it->next())
                if (it->objectId() == id)
                    return it->name();
        }
        return L"Standard";
    }

    // Writes the opening groups shared by the entities: type, handle, owner, space, layer and
    // display properties. It must come before the groups of the entity's own class. VERTEX and
    // SEQEND records use it too, with the polyline as the source of layer and colour.
    void common(const AcDbEntity& entity, const char* type, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        m_body.text(0, type);
        m_body.handle(5, handle);
        m_body.handle(330, owner);
        m_body.text(100, "AcDbEntity");
        if (paper)
            m_body.integer(67, 1);
        // An entity with an empty layer name goes to layer 0.
        m_body.text(8, std::wstring(*entity.layer() != L'\0' ? entity.layer() : L"0"));
        // A colour by layer is the default and writes nothing. A true colour writes index 7
        // followed by the packed value in group 420; other colours write their index.
        const AcCmColor color = entity.color();
        if (color.isByColor()) {
            m_body.integer(62, 7);
            m_body.integer(420, (color.red() << 16) | (color.green() << 8) | color.blue());
        } else if (!color.isByLayer()) {
            m_body.integer(62, color.colorIndex());
        }
        // The high byte tells the kind of value and the low byte holds the alpha: alpha 127 gives
        // 0x0200007F, or 33554559. Transparency by layer writes nothing.
        const AcCmTransparency transparency = entity.transparency();
        if (transparency.isByAlpha())
            m_body.integer(440, 0x02000000 | transparency.alpha());
        else if (transparency.isByBlock())
            m_body.integer(440, 0x01000000);
        if (entity.visibility() == AcDb::kInvisible)
            m_body.integer(60, 1);
    }

    // A normal along the z axis is the default in DXF and is left out. Other normals are written
    // as the point that the vector reaches from the origin.
    void normal(const AcGeVector3d& n)
    {
        if (!n.isEqualTo(AcGeVector3d::kZAxis))
            m_body.point(210, AcGePoint3d::kOrigin + n);
    }

    // For entities stored in the database: they keep their own handle, so references to them by
    // handle still hold. Erased ones are skipped.
    void writeEntity(const AcDbObjectId& id, std::uint64_t owner, bool paper)
    {
        if (id.isErased() || !id.isValid())
            return;
        if (const auto* entity = AcDbEntity::cast(id.slot()->object))
            write(*entity, id.handle(), owner, paper);
    }

    // For entities without a database handle, such as the parts of an explosion; each gets a new
    // one.
    void writeFree(const AcDbEntity& entity, std::uint64_t owner, bool paper)
    {
        write(entity, m_body.newHandle(), owner, paper);
    }

    // Chooses the DXF form by exact class. cast() would also accept derived classes and write them
    // as their base; with isA() a class not listed reaches the last branch and is exploded.
    void write(const AcDbEntity& entity, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        if (entity.isA() == AcDbLine::desc()) {
            const auto* e = AcDbLine::cast(&entity);
            common(entity, "LINE", handle, owner, paper);
            m_body.text(100, "AcDbLine");
            m_body.point(10, e->startPoint());
            m_body.point(11, e->endPoint());
            normal(e->normal());
        } else if (entity.isA() == AcDbCircle::desc()) {
            const auto* e = AcDbCircle::cast(&entity);
            common(entity, "CIRCLE", handle, owner, paper);
            m_body.text(100, "AcDbCircle");
            // DXF keeps the centre of circles and arcs in the coordinate system given by the
            // normal, while the object holds it in world coordinates. Lines, ellipses and points
            // are written in world coordinates.
            m_body.point(10, DbGeom::worldToOcs(e->normal(), e->center()));
            m_body.number(40, e->radius());
            normal(e->normal());
        } else if (entity.isA() == AcDbArc::desc()) {
            const auto* e = AcDbArc::cast(&entity);
            common(entity, "ARC", handle, owner, paper);
            // An arc is a circle part followed by an arc part, each under its own class marker, so
            // the angles must come after the second marker.
            m_body.text(100, "AcDbCircle");
            m_body.point(10, DbGeom::worldToOcs(e->normal(), e->center()));
            m_body.number(40, e->radius());
            normal(e->normal());
            m_body.text(100, "AcDbArc");
            // Arc angles are written in degrees. The start and end parameters of an ellipse, above
            // all else alike, stay in radians.
            m_body.number(50, e->startAngle() / kDegree);
            m_body.number(51, e->endAngle() / kDegree);
        } else if (entity.isA() == AcDbEllipse::desc()) {
            const auto* e = AcDbEllipse::cast(&entity);
            common(entity, "ELLIPSE", handle, owner, paper);
            m_body.text(100, "AcDbEllipse");
            m_body.point(10, e->center());
            // The major axis is a vector measured from the centre, not a point in the drawing.
            m_body.point(11, AcGePoint3d::kOrigin + e->majorAxis());
            m_body.point(210, AcGePoint3d::kOrigin + e->normal());
            m_body.number(40, e->radiusRatio());
            m_body.number(41, e->startParam());
            m_body.number(42, e->endParam());
        } else if (entity.isA() == AcDbPolyline::desc()) {
            writeLwPolyline(*AcDbPolyline::cast(&entity), handle, owner, paper);
        } else if (entity.isA() == AcDb2dPolyline::desc() || entity.isA() == AcDb3dPolyline::desc()) {
            writePolyline(entity, handle, owner, paper);
        } else if (entity.isA() == AcDbSpline::desc()) {
            writeSpline(*AcDbSpline::cast(&entity), handle, owner, paper);
        } else if (entity.isA() == AcDbPoint::desc()) {
            const auto* e = AcDbPoint::cast(&entity);
            common(entity, "POINT", handle, owner, paper);
            m_body.text(100, "AcDbPoint");
            m_body.point(10, e->position());
            normal(e->normal());
        } else if (entity.isA() == AcDbBlockReference::desc()) {
            writeInsert(*AcDbBlockReference::cast(&entity), handle, owner, paper);
        } else if (entity.isA() == AcDbText::desc()) {
            writeText(*AcDbText::cast(&entity), handle, owner, paper);
        } else if (entity.isA() == AcDbMText::desc()) {
            writeMText(*AcDbMText::cast(&entity), handle, owner, paper);
        } else if (entity.isA() == AcDbHatch::desc()) {
            writeHatch(*AcDbHatch::cast(&entity), handle, owner, paper);
        } else if (entity.isA() == AcDbTable::desc()) {
            writeTable(*AcDbTable::cast(&entity), handle, owner, paper);
        } else {
            // No DXF form here: the entity's parts stand in for it.
            AcDbVoidPtrArray parts;
            // The parts belong to the caller and are deleted one by one after writing. They pass
            // through write() again, so a part without a DXF form is exploded in turn. If the
            // explosion fails, the entity leaves no text.
            if (entity.explode(parts) != Acad::eOk)
                return;
            for (void* item : parts) {
                std::unique_ptr<AcDbEntity> part(static_cast<AcDbEntity*>(item));
                writeFree(*part, owner, paper);
            }
        }
    }

    void writeLwPolyline(const AcDbPolyline& e, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        common(e, "LWPOLYLINE", handle, owner, paper);
        m_body.text(100, "AcDbPolyline");
        m_body.integer(90, e.numVerts());
        m_body.integer(70, e.isClosed() ? 1 : 0);
        // A single width for the whole polyline goes into group 43. If getConstantWidth() reports
        // none, each vertex carries its start and end width in groups 40 and 41 instead.
        double width = 0.0;
        const bool constant = e.getConstantWidth(width) == Acad::eOk;
        if (constant)
            m_body.number(43, width);
        m_body.number(38, e.elevation());
        // The groups after a vertex's 10 and 20 belong to that vertex until the next 10, so widths
        // and bulge must follow their point. A bulge is the tangent of a quarter of the arc's
        // angle: 1 is a half circle and 0, the default, a straight segment.
        for (int i = 0; i < e.numVerts(); ++i) {
            AcGePoint2d p;
            e.getPointAt(static_cast<unsigned int>(i), p);
            m_body.number(10, p.x);
            m_body.number(20, p.y);
            if (!constant) {
                double s = 0.0;
                double w = 0.0;
                e.getWidthsAt(static_cast<unsigned int>(i), s, w);
                m_body.number(40, s);
                m_body.number(41, w);
            }
            double bulge = 0.0;
            e.getBulgeAt(i, bulge);
            if (bulge != 0.0)
                m_body.number(42, bulge);
        }
        normal(e.normal());
    }

    // Handles the flat and the spatial polyline together. write() lets only these two classes in,
    // so exactly one of the two pointers is set, and each test on "flat" chooses between them.
    void writePolyline(const AcDbEntity& entity, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        const auto* flat = AcDb2dPolyline::cast(&entity);
        const auto* space = AcDb3dPolyline::cast(&entity);
        common(entity, "POLYLINE", handle, owner, paper);
        m_body.text(100, flat != nullptr ? "AcDb2dPolyline" : "AcDb3dPolyline");
        m_body.integer(66, 1);
        // Not a vertex: x and y are zero and only z counts, as the elevation.
        m_body.point(10, AcGePoint3d(0.0, 0.0, flat != nullptr ? flat->elevation() : 0.0));
        const bool closed = flat != nullptr ? flat->isClosed() : space->isClosed();
        // Bit 1 is closed and bit 8 a 3D polyline, so a closed 3D polyline gets 9.
        m_body.integer(70, (closed ? 1 : 0) | (space != nullptr ? 8 : 0));
        if (flat != nullptr)
            normal(flat->normal());
        const int count = flat != nullptr ? flat->numVerts() : space->numVerts();
        for (int i = 0; i < count; ++i) {
            // Vertices are records of their own, with new handles and the polyline's handle as
            // owner.
            common(entity, "VERTEX", m_body.newHandle(), handle, paper);
            m_body.text(100, "AcDbVertex");
            if (flat != nullptr) {
                AcGePoint2d p;
                double bulge = 0.0;
                flat->getOcsVertexAt(i, p);
                flat->getBulgeAt(i, bulge);
                m_body.text(100, "AcDb2dVertex");
                m_body.point(10, AcGePoint3d(p.x, p.y, flat->elevation()));
                if (bulge != 0.0)
                    m_body.number(42, bulge);
                m_body.integer(70, 0);
            } else {
                AcGePoint3d p;
                space->getVertexAt(i, p);
                m_body.text(100, "AcDb3dPolylineVertex");
                m_body.point(10, p);
                m_body.integer(70, 32);
            }
        }
        // Ends the run of vertices that group 66 announced; a reader collects VERTEX records until
        // it meets this one.
        common(entity, "SEQEND", m_body.newHandle(), handle, paper);
    }

    void writeSpline(const AcDbSpline& e, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        int degree = 0;
        bool rational = false;
        bool closed = false;
        bool periodic = false;
        AcGePoint3dArray points;
        AcGeDoubleArray knots;
        AcGeDoubleArray weights;
        double pointTol = 0.0;
        double knotTol = 0.0;
        // The data is fetched before anything is written, so a failure leaves out the whole spline
        // and not half a record.
        if (e.getNurbsData(degree, rational, closed, periodic, points, knots, weights, pointTol, knotTol) != Acad::eOk)
            return;
        AcGePlane plane;
        // The starting value stands if getPlane() does not set it; the spline is then written
        // without a normal and without the planar and linear bits.
        AcDb::Planarity planarity = AcDb::kNonPlanar;
        e.getPlane(plane, planarity);
        common(e, "SPLINE", handle, owner, paper);
        m_body.text(100, "AcDbSpline");
        if (planarity == AcDb::kPlanar)
            m_body.point(210, AcGePoint3d::kOrigin + plane.normal());
        // Bit 1 is closed, 4 rational, 8 planar and 16 linear: a closed, rational, planar spline
        // gets 13.
        m_body.integer(70, (closed ? 1 : 0) | (rational ? 4 : 0) | (planarity == AcDb::kPlanar ? 8 : 0) |
                               (planarity == AcDb::kLinear ? 16 : 0));
        m_body.integer(71, degree);
        // The counts come before the lists they describe. A cubic spline with 4 control points has
        // 4 + 3 + 1 = 8 knots. Group 74 says that there are no fit points.
        m_body.integer(72, knots.length());
        m_body.integer(73, points.length());
        m_body.integer(74, 0);
        m_body.number(42, 1e-10);
        m_body.number(43, 1e-10);
        for (double k : knots)
            m_body.number(40, k);
        if (rational)
            for (double w : weights)
                m_body.number(41, w);
        for (const AcGePoint3d& p : points)
            m_body.point(10, p);
    }

    void writeInsert(const AcDbBlockReference& e, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        // An INSERT names its block, so a reference whose block does not resolve cannot be written
        // and is skipped before the record begins.
        const auto* block = Resident<AcDbBlockTableRecord>(e.blockTableRecord());
        if (block == nullptr)
            return;
        common(e, "INSERT", handle, owner, paper);
        m_body.text(100, "AcDbBlockReference");
        m_body.text(2, std::wstring(block->getName()));
        const AcGeVector3d n = e.normal();
        m_body.point(10, DbGeom::worldToOcs(n, e.position()));
        const AcGeScale3d scale = e.scaleFactors();
        // The factors keep their sign; a mirrored reference shows as a negative factor.
        m_body.number(41, scale.sx);
        m_body.number(42, scale.sy);
        m_body.number(43, scale.sz);
        m_body.number(50, e.rotation() / kDegree);
        normal(n);
    }

    // Text styles are referred to by name in the file. An id that does not resolve gives Standard.
    std::wstring styleName(const AcDbObjectId& id)
    {
        const auto* style = Resident<AcDbTextStyleTableRecord>(id);
        return style != nullptr ? style->getName() : L"Standard";
    }

    void writeText(const AcDbText& e, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        common(e, "TEXT", handle, owner, paper);
        m_body.text(100, "AcDbText");
        const AcGeVector3d n = e.normal();
        m_body.point(10, DbGeom::worldToOcs(n, e.position()));
        m_body.number(40, e.height());
        m_body.text(1, std::wstring(e.textString()));
        m_body.number(50, e.rotation() / kDegree);
        m_body.number(41, e.widthFactor());
        m_body.text(7, styleName(e.textStyle()));
        // When both modes are 0 the text is placed by its position alone. Otherwise the alignment
        // point places it and has to be written as well.
        if (e.horizontalMode() != 0 || e.verticalMode() != 0) {
            m_body.integer(72, e.horizontalMode());
            m_body.point(11, DbGeom::worldToOcs(n, e.alignmentPoint()));
        }
        normal(n);
        // The class marker appears twice on purpose: in DXF the vertical mode belongs to a second
        // AcDbText part. Text with horizontal mode 1 and vertical mode 2 writes 72 with 1 in the
        // first part and 73 with 2 in the second.
        m_body.text(100, "AcDbText");
        if (e.verticalMode() != 0)
            m_body.integer(73, e.verticalMode());
    }

    void writeMText(const AcDbMText& e, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        common(e, "MTEXT", handle, owner, paper);
        m_body.text(100, "AcDbMText");
        m_body.point(10, e.location());
        m_body.number(40, e.textHeight());
        m_body.number(41, e.width());
        m_body.integer(71, e.attachment());
        m_body.integer(72, 1);
        // Long contents go in chunks of 250 characters, the last in group 1.
        const std::wstring contents = e.contents();
        // Contents of 600 characters give two groups 3 of 250 and a group 1 with 100. Exactly 250
        // characters fit into group 1 alone, and empty contents still write an empty group 1.
        std::size_t at = 0;
        while (contents.size() - at > 250) {
            m_body.text(3, contents.substr(at, 250));
            at += 250;
        }
        m_body.text(1, contents.substr(at));
        m_body.text(7, styleName(e.textStyle()));
        normal(e.normal());
        // The rotation is written as a direction in world coordinates, built from the axes that
        // belong to the normal. With the normal along z, a rotation of 90 degrees gives (0, 1, 0).
        AcGeVector3d x;
        AcGeVector3d y;
        DbGeom::ocsAxes(e.normal(), x, y);
        m_body.point(11, AcGePoint3d::kOrigin + x * std::cos(e.rotation()) + y * std::sin(e.rotation()));
    }

    void writeHatch(const AcDbHatch& e, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        common(e, "HATCH", handle, owner, paper);
        m_body.text(100, "AcDbHatch");
        // Only z matters here: it is the elevation of the boundary, whose points are written in
        // two dimensions.
        m_body.point(10, AcGePoint3d(0.0, 0.0, e.elevation()));
        m_body.point(210, AcGePoint3d::kOrigin + e.normal());
        m_body.text(2, std::wstring(e.patternName()));
        m_body.integer(70, e.isSolidFill() ? 1 : 0);
        m_body.integer(71, 0);
        m_body.integer(91, e.numLoops());
        for (int i = 0; i < e.numLoops(); ++i) {
            int type = 0;
            AcGePoint2dArray points;
            AcGeDoubleArray bulges;
            e.getLoopAt(i, type, points, bulges);
            // The flag in group 72 holds for the whole loop: if one vertex has a bulge, each
            // vertex must write its group 42, zeros included; if none has, no vertex writes one.
            bool hasBulge = false;
            for (double b : bulges)
                hasBulge = hasBulge || b != 0.0;
            // Bit 2 says that the loop is given as a polyline and bit 1 that it is external, so an
            // external loop gets 3 and another one 2.
            m_body.integer(92, 2 | (type == AcDbHatch::kExternal ? 1 : 0));
            m_body.integer(72, hasBulge ? 1 : 0);
            m_body.integer(73, 1);
            m_body.integer(93, points.length());
            for (int k = 0; k < points.length(); ++k) {
                m_body.number(10, points[k].x);
                m_body.number(20, points[k].y);
                if (hasBulge)
                    m_body.number(42, bulges[k]);
            }
            // No source objects are listed for the loop, in keeping with the 0 in group 71, which
            // marks the hatch as not associative.
            m_body.integer(97, 0);
        }
        m_body.integer(75, e.hatchStyle());
        m_body.integer(76, e.patternType());
        // Angle, scale and the number of definition lines belong to pattern hatches and must not
        // appear for a solid fill. The number is 0, so no definition lines follow.
        if (!e.isSolidFill()) {
            m_body.number(52, 0.0);
            m_body.number(41, 1.0);
            m_body.integer(77, 0);
            m_body.integer(78, 0);
        }
        m_body.integer(98, 0);
    }

    // Writes a table in two forms: the ACAD_TABLE record with its cells, and an anonymous block
    // that holds the drawn parts. The block's handle is taken here because the record refers to
    // it; its definition waits in m_tableBlocks until tableBlocks() runs.
    void writeTable(const AcDbTable& e, std::uint64_t handle, std::uint64_t owner, bool paper)
    {
        TableBlock block;
        block.handle = m_body.newHandle();
        // Numbered by place in the list: the first table gets *T1, the second *T2. The block joins
        // the list only at the end of this method, hence the + 1.
        block.name = L"*T" + std::to_wstring(m_tableBlocks.size() + 1);
        AcDbVoidPtrArray parts;
        e.explode(parts);
        // The block takes over ownership of the exploded parts and keeps them alive until the end
        // of the run.
        for (void* item : parts)
            block.products.emplace_back(static_cast<AcDbEntity*>(item));
        // The block draws the table at its position: its contents move back
        // to the block's origin.
        for (auto& product : block.products)
            product->transformBy(AcGeMatrix3d::translation(-e.position().asVector()));
        common(e, "ACAD_TABLE", handle, owner, paper);
        m_body.text(100, "AcDbBlockReference");
        m_body.text(2, block.name);
        m_body.point(10, e.position());
        m_body.text(100, "AcDbTable");
        m_body.integer(280, 0);
        if (Resident<AcDbTableStyle>(e.tableStyle()) != nullptr)
            m_body.handle(342, e.tableStyle().handle());
        m_body.handle(343, block.handle);
        m_body.point(11, AcGePoint3d::kOrigin + e.direction());
        m_body.integer(90, 22);
        m_body.integer(91, e.numRows());
        m_body.integer(92, e.numColumns());
        m_body.integer(93, 0);
        m_body.integer(94, 0);
        m_body.integer(95, 0);
        m_body.integer(96, 0);
        // Heights and widths carry no index. Their order, and the row and column counts above,
        // tell which row or column they belong to.
        for (int r = 0; r < e.numRows(); ++r)
            m_body.number(141, e.rowHeight(r));
        for (int c = 0; c < e.numColumns(); ++c)
            m_body.number(142, e.columnWidth(c));
        // Cells go row by row, from left to right, and carry no position of their own, so a
        // covered cell of a merged range must be written too.
        for (int r = 0; r < e.numRows(); ++r) {
            for (int c = 0; c < e.numColumns(); ++c) {
                // A merged range: every cell of it is flagged, and its first
                // cell gives its width in columns and its height in rows.
                int minRow = r;
                // The range starts as the cell itself, so a cell that is not merged is its own
                // first cell.
                int maxRow = r;
                int minColumn = c;
                int maxColumn = c;
                const bool merged = e.isMergedCell(r, c, &minRow, &maxRow, &minColumn, &maxColumn);
                const bool first = r == minRow && c == minColumn;
                m_body.integer(171, 1);
                m_body.integer(172, 0);
                m_body.integer(173, merged ? 1 : 0);
                m_body.integer(174, 0);
                // With columns 0 to 2 of row 0 merged, cell (0,0) writes a width of 3 and a height
                // of 1. Cells (0,1) and (0,2) carry the merged flag but write 1 and 1.
                m_body.integer(175, merged && first ? maxColumn - minColumn + 1 : 1);
                m_body.integer(176, merged && first ? maxRow - minRow + 1 : 1);
                m_body.integer(91, 0);
                m_body.integer(178, 0);
                m_body.number(145, 0.0);
                m_body.integer(170, e.alignment(r, c));
                m_body.number(140, e.textHeight(r, c));
                m_body.text(7, styleName(e.textStyle(r, c)));
                m_body.text(1, e.textString(r, c));
            }
        }
        // Moved, not copied, because the block is the sole owner of its products.
        m_tableBlocks.push_back(std::move(block));
    }

    // What is needed to write a table's block later: the handle and name already used in the
    // ACAD_TABLE record, and the parts to draw.
    struct TableBlock
    {
        std::uint64_t handle = 0;
        std::wstring name;
        std::vector<std::unique_ptr<AcDbEntity>> products;
    };

    // Held by reference, so the database must outlive the writer.
    const AcDbDatabase& m_db;
    // Receives the text of each section in turn and is the one source of new handles.
    Output m_body;
    std::uint64_t m_root = 0;
    // Block records in table order, layouts included. Filled once by collectTables(), and each id
    // in it resolves.
    std::vector<AcDbObjectId> m_blocks;
    // Grows while blocks and entities are written, so it may be read only after both passes are
    // done.
    std::vector<TableBlock> m_tableBlocks;
};
}

// Returns the whole drawing as bytes. Exceptions are not caught here: a direct caller has to
// expect them, while writeFile() turns them into an error.
std::string DxfWriter::writeBytes(const AcDbDatabase& database)
{
    m_error.clear();
    Writer writer(database);
    return writer.run();
}

Acad::ErrorStatus DxfWriter::writeFile(const std::wstring& path, const AcDbDatabase& database)
{
    std::string bytes;
    // The text is complete before the file is opened, so a failure while building it leaves an
    // existing file as it was.
    try {
        bytes = writeBytes(database);
    } catch (const std::exception& fault) {
        m_error = L"cannot write the drawing: " + DbText::fromUtf8(fault.what());
        return Acad::eDxfReadError;
    }
    // Binary mode keeps the line feeds as they are, where Windows would otherwise turn each into
    // two characters. Opening empties a file that already exists.
    std::ofstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) {
        m_error = L"cannot create " + path;
        return Acad::eFileAccessErr;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show only now. The state is
    // therefore tested after the close, which covers the write as well.
    file.close();
    if (!file) {
        m_error = L"cannot write " + path;
        return Acad::eFileAccessErr;
    }
    return Acad::eOk;
}
