/*
 * Reads the text form of DXF into a drawing database. The bytes become groups of a code and a
 * value, the groups become records that start at code 0, and a parser walks the records section by
 * section, making database objects as it goes. Records point into the group list, which must stay
 * alive and unchanged while they are used. What may refer forward, such as group members, table
 * styles and the current layer, is noted by handle or name and resolved after the last section. A
 * SyntaxError ends the whole read, while an InvalidEntity costs just the entity it concerns.
 */
#include "host/database/DxfReader.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <memory>
#include <new>
#include <set>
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
#include "host/database/AcDbTableStyle.h"
#include "host/database/AcDbText.h"
#include "host/database/AcDbTextStyleTable.h"
#include "host/database/AcDbTextStyleTableRecord.h"
#include "host/database/DbFitSpline.h"
#include "host/database/DbGeom.h"
#include "host/database/DbNurbs3d.h"
#include "host/database/DbText.h"
#include "host/geometry/AcGeParam.h"

namespace
{
// One degree in radians. Angles that the file gives in degrees are multiplied by it; the start and
// end of an ELLIPSE are parameters in radians already and are not.
const double kDegree = AcGeParam::kPi / 180.0;

struct Group
{
    int code;
    // The raw bytes of the value line, blanks included, because leading blanks can belong to a
    // text. Whoever needs a number, a handle or a keyword trims it.
    std::string value;
    // Line of the value, counted from 1, for messages; the code stands on the line before.
    std::size_t line;
};

// A structural fault of the file: reported with its line, ends the read.
struct SyntaxError
{
    std::size_t line;
    std::wstring message;
};

// An entity that cannot be made from its data: skipped, the read goes on.
struct InvalidEntity
{
    std::wstring message;
};

// The early return matters: for text of blanks alone there is no first character, and substr would
// throw on that position.
std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole text has to be the number: after reading, nothing may be left, so "1.5" passes and
// "1.5x" does not. That is why the blanks are trimmed first. The classic locale keeps the point as
// the decimal sign whatever locale the program runs in.
bool ParseDouble(const std::string& text, double& value)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    std::istringstream stream(trimmed);
    stream.imbue(std::locale::classic());
    stream >> value;
    return !stream.fail() && stream.eof() && std::isfinite(value);
}

// Strict in the same way: "7.0" is refused because the point stays unread, and a number too large
// for long long makes the stream fail.
bool ParseInteger(const std::string& text, long long& value)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    std::istringstream stream(trimmed);
    stream.imbue(std::locale::classic());
    stream >> value;
    return !stream.fail() && stream.eof();
}

constexpr long long kCommentCode = 999;
// More cells than any drawing arrays; a count beyond it is damage.
constexpr long long kMaxArrayCells = 100000;

// The lines of a text one after the other, each without its end (\n, \r\n
// or \r); an end at the very end of the text starts no further line.
class LineReader
{
public:
    // Keeps a reference, not a copy, so the text must outlive the reader.
    explicit LineReader(const std::string& bytes) : m_bytes(bytes) {}

    bool next(std::string& line)
    {
        if (m_position > m_bytes.size())
            return false;
        std::size_t i = m_position;
        while (i < m_bytes.size() && m_bytes[i] != '\n' && m_bytes[i] != '\r')
            ++i;
        // Text that ends with a line end leaves the position exactly at its size, with no line to
        // give. The test i > 0 exempts the empty text, which yields one empty line that Lex then
        // drops.
        if (i == m_bytes.size() && i == m_position && i > 0) {
            m_position = i + 1;
            return false;
        }
        line.assign(m_bytes, m_position, i - m_position);
        // A carriage return with a line feed after it is one line end; counted as two it would
        // shift every later pair of code and value.
        if (i + 1 < m_bytes.size() && m_bytes[i] == '\r' && m_bytes[i + 1] == '\n')
            ++i;
        m_position = i + 1;
        return true;
    }

private:
    const std::string& m_bytes;
    std::size_t m_position = 0;
};

// An upper bound of the groups a text can hold: one per two line ends, and
// one more for a last line without its end.
std::size_t GroupCapacity(const std::string& bytes)
{
    std::size_t ends = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++ends;
    return ends / 2 + 1;
}

// The groups are made straight from the text, with their vector sized once:
// a drawing of millions of lines must not need room for them twice over.
std::vector<Group> Lex(const std::string& bytes)
{
    if (bytes.compare(0, 18, "AutoCAD Binary DXF") == 0)
        throw SyntaxError{1, L"binary DXF is not supported"};
    std::vector<Group> groups;
    groups.reserve(GroupCapacity(bytes));
    LineReader lines(bytes);
    std::string codeLine;
    std::string value;
    // i counts the lines passed, two per round, comments included. The code therefore stands on
    // line i + 1 and its value on line i + 2.
    for (std::size_t i = 0; lines.next(codeLine); i += 2) {
        const bool hasValue = lines.next(value);
        const std::string code = Trim(codeLine);
        // A last blank line without a partner is tolerated; any other code line without a value is
        // reported below.
        if (code.empty() && !hasValue)
            break;
        long long number = 0;
        // A code outside 0 to 1071 or one that is no integer ends the read here. The message
        // quotes at most 40 bytes, as the line may be of any length.
        if (!ParseInteger(code, number) || number < 0 || number > 1071)
            throw SyntaxError{i + 1, L"group code expected, found \"" + DbText::fromUtf8(code.substr(0, 40)) + L"\""};
        if (!hasValue)
            throw SyntaxError{i + 1, L"the file ends after a group code"};
        // Comments may stand anywhere, also between the groups of a record.
        if (number == kCommentCode)
            continue;
        groups.push_back(Group{static_cast<int>(number), value, i + 2});
        // The drawing ends at its end marker; whatever a program or a mail
        // client left after it is no part of it.
        if (number == 0 && Trim(value) == "EOF")
            break;
    }
    return groups;
}

// The bytes are decoded first and the escapes after, because an escape can stand for a character
// that only wide text holds.
std::wstring TextOf(const Group& group)
{
    return DbText::decodeUnicodeEscapes(DbText::fromUtf8(group.value));
}

// A number that cannot be read throws SyntaxError, so it ends the whole read and does not merely
// skip the entity. IntegerOf behaves the same way.
double NumberOf(const Group& group)
{
    double value = 0.0;
    if (!ParseDouble(group.value, value))
        throw SyntaxError{group.line, L"group " + std::to_wstring(group.code) + L" expects a number, found \"" +
                                          DbText::fromUtf8(Trim(group.value).substr(0, 40)) + L"\""};
    return value;
}

long long IntegerOf(const Group& group)
{
    long long value = 0;
    if (!ParseInteger(group.value, value))
        throw SyntaxError{group.line, L"group " + std::to_wstring(group.code) + L" expects an integer, found \"" +
                                          DbText::fromUtf8(Trim(group.value).substr(0, 40)) + L"\""};
    return value;
}

// One record: a 0 group and the groups up to the next 0 group.
struct Record
{
    // Points at the 0 group that names the record; end is one past the last group. Both point into
    // the vector that Lex returned, so a record is cheap to copy but owns nothing.
    const Group* begin;
    const Group* end;

    std::string type() const { return Trim(begin->value); }
    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    const Group& operator[](std::size_t i) const { return begin[i]; }
    // Gives the first group with that code, or null. Where a code repeats, as for vertices, knots
    // or cells, the callers walk the groups themselves.
    const Group* find(int code) const
    {
        for (const Group* g = begin + 1; g != end; ++g)
            if (g->code == code)
                return g;
        return nullptr;
    }
    // The fallback stands in for a missing group only; a group that is there but malformed throws.
    double number(int code, double fallback) const
    {
        const Group* g = find(code);
        return g != nullptr ? NumberOf(*g) : fallback;
    }
    long long integer(int code, long long fallback) const
    {
        const Group* g = find(code);
        return g != nullptr ? IntegerOf(*g) : fallback;
    }
    std::wstring text(int code) const
    {
        const Group* g = find(code);
        return g != nullptr ? TextOf(*g) : std::wstring();
    }
    // The coordinates of a point lie ten codes apart: 10, 20, 30 or 11, 21, 31. Each missing one
    // takes its own part of the fallback, so a point given by 10 and 20 alone gets z = 0 by
    // default.
    AcGePoint3d point(int code, const AcGePoint3d& fallback = AcGePoint3d::kOrigin) const
    {
        return AcGePoint3d(number(code, fallback.x), number(code + 10, fallback.y), number(code + 20, fallback.z));
    }
    // Without 210, 220 and 230 this is +Z, and a zero vector becomes +Z too, so callers may use it
    // as a unit vector without a test.
    AcGeVector3d normal() const
    {
        const AcGePoint3d n = point(210, AcGePoint3d(0, 0, 1));
        return DbGeom::unitNormal(n.asVector());
    }
};

// The handle a record gives in one group, or nothing.
std::string Handle(const Record& record, int code)
{
    const Group* g = record.find(code);
    return g != nullptr ? Trim(g->value) : std::string();
}

// Reads the groups of a record strictly in order (the hatch boundary data
// is positional).
class Cursor
{
public:
    Cursor(const Record& record, std::size_t position) : m_record(record), m_position(position) {}

    // Answers false at the end of the record, so optional groups can be asked for without a bounds
    // check.
    bool atCode(int code) const { return m_position < m_record.size() && m_record[m_position].code == code; }
    double number(int code)
    {
        return NumberOf(expect(code));
    }
    long long integer(int code)
    {
        return IntegerOf(expect(code));
    }
    void skip(int code) { expect(code); }

private:
    // Moves on only when the expected code is there. Otherwise it throws InvalidEntity, so a hatch
    // with disordered boundary data is skipped while the rest of the drawing is read.
    const Group& expect(int code)
    {
        if (!atCode(code))
            throw InvalidEntity{L"group " + std::to_wstring(code) + L" expected in the boundary data"};
        return m_record[m_position++];
    }

    const Record& m_record;
    std::size_t m_position;
};

// The groups LINE, 10, 20 and then EOF give two records, [0, 3) and [3, 4). The inner loop stops
// at a 0 group or at the end, so only the very first group can fail the check. The records hold
// pointers into groups, which must not grow afterwards.
std::vector<Record> SplitRecords(const std::vector<Group>& groups)
{
    std::vector<Record> records;
    for (std::size_t i = 0; i < groups.size();) {
        if (groups[i].code != 0)
            throw SyntaxError{groups[i].line, L"group 0 expected, found group " + std::to_wstring(groups[i].code)};
        std::size_t j = i + 1;
        while (j < groups.size() && groups[j].code != 0)
            ++j;
        records.push_back(Record{groups.data() + i, groups.data() + j});
        i = j;
    }
    return records;
}

class Parser
{
public:
    Parser(AcDbDatabase& database, std::vector<std::wstring>& warnings, std::map<std::wstring, int>& read,
           std::map<std::wstring, int>& skipped)
        : m_db(database), m_warnings(warnings), m_read(read), m_skipped(skipped)
    {
    }

    // Sections are handled in the order of the file, and names not listed are passed over. The
    // order matters to what is read: the header's text size serves as the default height of later
    // texts, and the handles of block records must be noted before a table cell asks for them.
    void run(const std::vector<Record>& records)
    {
        std::size_t i = 0;
        bool ended = false;
        while (i < records.size()) {
            const std::string type = records[i].type();
            if (type == "EOF") {
                ended = true;
                break;
            }
            if (type != "SECTION")
                throw SyntaxError{records[i].begin->line, L"SECTION expected, found " + DbText::fromUtf8(type)};
            const std::wstring name = records[i].text(2);
            std::size_t end = i + 1;
            // Stops at EOF as well, so a section that was never closed is reported by its own
            // first line.
            while (end < records.size() && records[end].type() != "ENDSEC" && records[end].type() != "EOF")
                ++end;
            if (end == records.size() || records[end].type() != "ENDSEC")
                throw SyntaxError{records[i].begin->line, L"section " + name + L" has no ENDSEC"};
            if (name == L"HEADER")
                readHeader(records[i]);
            else if (name == L"TABLES")
                readTables(records, i + 1, end);
            else if (name == L"BLOCKS")
                readBlocks(records, i + 1, end);
            else if (name == L"ENTITIES")
                readEntities(records, i + 1, end, AcDbObjectId());
            else if (name == L"OBJECTS")
                readObjects(records, i + 1, end);
            i = end + 1;
        }
        // A file may lack its EOF marker; only one without a single record is refused.
        if (!ended && records.empty())
            throw SyntaxError{1, L"no DXF groups"};
        // Comes after the last section because groups and table styles refer to entities by
        // handle, whichever section came first.
        finish();
    }

private:
    // The header section is one record: $NAME variables in group 9.
    void readHeader(const Record& section)
    {
        // The value is the group right after the name. The current layer and styles are kept as
        // names until finish, when the tables have been read; sizes and modes are set at once.
        for (std::size_t k = 1; k < section.size(); ++k) {
            if (section[k].code != 9 || k + 1 >= section.size())
                continue;
            const std::string name = Trim(section[k].value);
            const Group& value = section[k + 1];
            if (name == "$CLAYER")
                m_currentLayer = TextOf(value);
            else if (name == "$TEXTSTYLE")
                m_currentStyle = TextOf(value);
            else if (name == "$CTABLESTYLE")
                m_currentTableStyle = TextOf(value);
            else if (name == "$TEXTSIZE" && NumberOf(value) > 0.0)
                m_db.setTextsize(NumberOf(value));
            else if (name == "$FILLMODE")
                m_db.setFillmode(IntegerOf(value) != 0);
            else if (name == "$CECOLOR") {
                AcCmColor color;
                if (color.setColorIndex(static_cast<int>(IntegerOf(value))))
                    m_db.setCecolor(color);
            }
        }
    }

    void readTables(const std::vector<Record>& records, std::size_t from, std::size_t to)
    {
        // The records that open and close a table match none of the types and are passed over.
        for (std::size_t i = from; i < to; ++i) {
            const std::string type = records[i].type();
            if (type == "LAYER")
                readLayer(records[i]);
            else if (type == "STYLE")
                readStyle(records[i]);
            else if (type == "BLOCK_RECORD")
                noteBlockRecord(Handle(records[i], 5), records[i].text(2));
        }
    }

    // Tables refer to blocks by the handle of their block record, which the
    // BLOCK_RECORD table and each BLOCK (group 330) name.
    void noteBlockRecord(const std::string& handle, const std::wstring& name)
    {
        // emplace keeps the first name given for a handle, so a later BLOCK adds what the table
        // lacked but does not replace an entry.
        if (!handle.empty() && !name.empty())
            m_blockRecordNames.emplace(handle, name);
    }

    void readLayer(const Record& record)
    {
        const std::wstring name = record.text(2);
        if (name.empty())
            return;
        // Finds the layer or makes it, so a layer that the database already has takes the file's
        // values and no second one appears.
        const AcDbObjectId id = layerId(name);
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk)
            return;
        // Bit 1 freezes and bit 4 locks. A negative colour means that the layer is off and its
        // magnitude is the colour: -3 is an off layer of colour 3.
        const long long flags = record.integer(70, 0);
        const long long color = record.integer(62, 7);
        layer->setIsFrozen((flags & 1) != 0);
        layer->setIsLocked((flags & 4) != 0);
        layer->setIsOff(color < 0);
        AcCmColor value;
        if (value.setColorIndex(static_cast<int>(color < 0 ? -color : color)))
            layer->setColor(value);
        // A true colour, packed as 0xRRGGBB, is set after the index and so wins over it: 16744448
        // is 0xFF8000, red 255, green 128, blue 0.
        if (const Group* rgb = record.find(420)) {
            const long long packed = IntegerOf(*rgb);
            value.setRGB(static_cast<std::uint8_t>((packed >> 16) & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                         static_cast<std::uint8_t>(packed & 0xFF));
            layer->setColor(value);
        }
        layer->close();
    }

    void readStyle(const Record& record)
    {
        const std::wstring name = record.text(2);
        if (name.empty())
            return;
        AcDbTextStyleTable* table = nullptr;
        if (m_db.getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk)
            return;
        AcDbTextStyleTableRecord* style = nullptr;
        // A style that is there already is opened and updated. A new one belongs to the table once
        // add succeeds and must be deleted here when it does not.
        if (table->getAt(name.c_str(), style, AcDb::kForWrite) != Acad::eOk) {
            style = new AcDbTextStyleTableRecord;
            style->setName(name.c_str());
            if (table->add(style) != Acad::eOk) {
                delete style;
                style = nullptr;
            }
        }
        table->close();
        if (style == nullptr)
            return;
        // A negative size counts as 0, and a width factor that is not positive leaves the style's
        // own.
        style->setTextSize(std::fmax(record.number(40, 0.0), 0.0));
        const double factor = record.number(41, 1.0);
        if (factor > 0.0)
            style->setXScale(factor);
        style->setFileName(record.text(3).c_str());
        style->close();
    }

    void readBlocks(const std::vector<Record>& records, std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i) {
            if (records[i].type() != "BLOCK")
                continue;
            const Record& head = records[i];
            const std::wstring name = head.text(2);
            noteBlockRecord(Handle(head, 330), name);
            // The entities of the block run up to its ENDBLK, or to the end of the section when
            // there is none; the outer loop then goes on behind them. A block without a name is
            // passed over together with its contents.
            std::size_t end = i + 1;
            while (end < to && records[end].type() != "ENDBLK")
                ++end;
            if (!name.empty()) {
                // The record may exist already, made by an insert in an earlier block that refers
                // to this one; blockId then returns that same record.
                const AcDbObjectId block = blockId(name);
                // Tells finish that the block has a definition, so it is not reported as merely
                // referenced.
                m_defined.insert(DbText::upper(name));
                AcDbBlockTableRecord* record = nullptr;
                if (acdbOpenObject(record, block, AcDb::kForWrite) == Acad::eOk) {
                    record->setOrigin(head.point(10));
                    const long long flags = head.integer(70, 0);
                    record->setIsFromExternalReference((flags & 4) != 0);
                    record->setPathName(head.text(1).c_str());
                    // Must be closed before the entities are read, as readEntity opens the same
                    // record for write for each of them.
                    record->close();
                }
                readEntities(records, i + 1, end, block);
            }
            i = end;
        }
    }

    // A null owner stands for the ENTITIES section, where group 67 chooses between paper and model
    // space. Inside a block the owner is given and group 67 is not looked at.
    void readEntities(const std::vector<Record>& records, std::size_t from, std::size_t to, AcDbObjectId owner)
    {
        for (std::size_t i = from; i < to; ++i) {
            const Record& record = records[i];
            const std::string type = record.type();
            AcDbObjectId target = owner;
            if (target.isNull())
                target = record.integer(67, 0) != 0 ? paperSpace() : m_db.modelSpaceId();
            // Records that follow a polyline or an insert with attributes up
            // to their SEQEND belong to it.
            std::size_t last = i;
            if (type == "POLYLINE" || (type == "INSERT" && record.integer(66, 0) != 0)) {
                // Ends at the first record that is neither a vertex nor an attribute, so a missing
                // SEQEND does not swallow the next entity.
                while (last + 1 < to && records[last + 1].type() != "SEQEND" &&
                       (records[last + 1].type() == "VERTEX" || records[last + 1].type() == "ATTRIB"))
                    ++last;
                if (last + 1 < to && records[last + 1].type() == "SEQEND")
                    ++last;
            }
            readEntity(records, i, last, target);
            // Passes over the records that belonged to the entity, so its vertices and attributes
            // are not read as entities of their own.
            i = last;
        }
    }

    // Makes the entity, gives it its common properties and appends it to the owner. Three outcomes
    // are counted: read, skipped with a warning for bad data, and skipped without one for a type
    // that makeEntity does not know.
    void readEntity(const std::vector<Record>& records, std::size_t first, std::size_t last, const AcDbObjectId& owner)
    {
        const Record& record = records[first];
        const std::wstring type = DbText::fromUtf8(record.type());
        std::unique_ptr<AcDbEntity> entity;
        std::vector<std::unique_ptr<AcDbEntity>> copies;
        try {
            // The entity and the copies of its array are made before anything is appended, so a
            // bad array size skips the insert as a whole and leaves no part of it in the block.
            entity = makeEntity(records, first, last);
            if (entity != nullptr && type == L"INSERT")
                makeArrayCopies(record, copies);
        } catch (const InvalidEntity& fault) {
            m_warnings.push_back(L"line " + std::to_wstring(record.begin->line) + L": " + type + L" skipped: " +
                                 fault.message);
            ++m_skipped[type];
            return;
        }
        if (entity == nullptr) {
            ++m_skipped[type];
            return;
        }
        applyCommon(record, *entity);
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, owner, AcDb::kForWrite) != Acad::eOk)
            return;
        AcDbObjectId id;
        // The block owns the entity only after a successful append. The unique_ptr is therefore
        // released afterwards, and it still deletes an entity that was refused.
        if (block->appendAcDbEntity(id, entity.get()) == Acad::eOk) {
            entity.release()->close();
            ++m_read[type];
            // Groups name their members by these handles. The copies of a block array get no
            // entry, so a group that holds the insert gets its first cell.
            if (const Group* handle = record.find(5))
                m_handles[Trim(handle->value)] = id;
            // The table's style is an object of the objects section, read
            // after the entities.
            if (type == L"ACAD_TABLE" && record.find(342) != nullptr)
                m_tableStyleRefs.emplace_back(id, Handle(record, 342));
        }
        for (std::unique_ptr<AcDbEntity>& copy : copies) {
            applyCommon(record, *copy);
            AcDbObjectId copyId;
            if (block->appendAcDbEntity(copyId, copy.get()) == Acad::eOk) {
                copy.release()->close();
                ++m_read[type];
            }
        }
        block->close();
    }

    // A block array (an insert with rows and columns) becomes one reference
    // per cell but the first, which the insert itself is, spaced along the
    // reference's own rotated axes: what exploding the array gives.
    void makeArrayCopies(const Record& r, std::vector<std::unique_ptr<AcDbEntity>>& copies)
    {
        // Group 70 counts the columns and 71 the rows. With 3 columns and 2 rows, 5 copies are
        // made besides the insert itself.
        const long long columns = r.integer(70, 1);
        const long long rows = r.integer(71, 1);
        if (columns <= 1 && rows <= 1)
            return;
        // Each count is limited before the two are multiplied; the product is then at most
        // 10,000,000,000 and cannot overflow a long long.
        if (columns < 1 || rows < 1 || columns > kMaxArrayCells || rows > kMaxArrayCells ||
            columns * rows > kMaxArrayCells)
            throw InvalidEntity{L"bad array size"};
        const double columnSpacing = r.number(44, 0.0);
        const double rowSpacing = r.number(45, 0.0);
        const double angle = r.number(50, 0.0) * kDegree;
        const AcGeVector3d n = r.normal();
        const AcGePoint3d base = r.point(10);
        for (long long row = 0; row < rows; ++row) {
            for (long long column = 0; column < columns; ++column) {
                if (row == 0 && column == 0)
                    continue;
                const double x = static_cast<double>(column) * columnSpacing;
                const double y = static_cast<double>(row) * rowSpacing;
                // Turns the cell's offset by the rotation in the plane of the insert, while the
                // base point is still in object coordinates; ocsToWorld comes last. At 90 degrees
                // with a column spacing of 10, the second column lies at base.y + 10.
                const AcGePoint3d cell(base.x + x * std::cos(angle) - y * std::sin(angle),
                                       base.y + x * std::sin(angle) + y * std::cos(angle), base.z);
                std::unique_ptr<AcDbEntity> copy = makeInsert(r);
                // The cast holds because makeInsert builds nothing but block references.
                static_cast<AcDbBlockReference&>(*copy).setPosition(DbGeom::ocsToWorld(n, cell));
                copies.push_back(std::move(copy));
            }
        }
    }

    // Sets what the entity types share. An entity without a layer name goes to layer 0, and a
    // layer that the table did not list is made by layerId.
    void applyCommon(const Record& record, AcDbEntity& entity)
    {
        const std::wstring layer = record.text(8);
        entity.setLayer(layerId(layer.empty() ? std::wstring(L"0") : layer));
        if (const Group* index = record.find(62)) {
            AcCmColor color;
            if (color.setColorIndex(static_cast<int>(IntegerOf(*index))))
                entity.setColor(color);
        }
        // Comes after the colour index so that a true colour replaces it when the record gives
        // both.
        if (const Group* rgb = record.find(420)) {
            const long long packed = IntegerOf(*rgb);
            AcCmColor color;
            color.setRGB(static_cast<std::uint8_t>((packed >> 16) & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
                         static_cast<std::uint8_t>(packed & 0xFF));
            entity.setColor(color);
        }
        // The high bits tell how the value is meant: 0x02000000 marks an alpha in the low byte,
        // 0x01000000 means by block. So 33554559, which is 0x0200007F, sets an alpha of 127. With
        // neither bit the default transparency stays.
        if (const Group* alpha = record.find(440)) {
            const long long packed = IntegerOf(*alpha);
            AcCmTransparency transparency;
            if ((packed & 0x02000000) != 0)
                transparency.setAlpha(static_cast<std::uint8_t>(packed & 0xFF));
            else if ((packed & 0x01000000) != 0)
                transparency.setMethod(AcCmTransparency::kByBlock);
            entity.setTransparency(transparency);
        }
        if (record.integer(60, 0) != 0)
            entity.setVisibility(AcDb::kInvisible);
    }

    // Chooses the maker by the record's type. Null means a type that is not supported, and
    // InvalidEntity means a supported one with unusable data; readEntity counts both as skipped
    // but warns only of the second.
    std::unique_ptr<AcDbEntity> makeEntity(const std::vector<Record>& records, std::size_t first, std::size_t last)
    {
        const Record& r = records[first];
        const std::string type = r.type();
        if (type == "LINE") {
            // The end points of a line and the position of a point are world coordinates even when
            // a normal is given, so they are not converted as the centre of a circle is.
            auto line = std::make_unique<AcDbLine>(r.point(10), r.point(11));
            line->setNormal(r.normal());
            return line;
        }
        if (type == "POINT") {
            auto point = std::make_unique<AcDbPoint>(r.point(10));
            point->setNormal(r.normal());
            return point;
        }
        if (type == "CIRCLE" || type == "ARC") {
            const AcGeVector3d n = r.normal();
            // Circles and arcs give their centre in the object coordinate system of the normal.
            const AcGePoint3d center = DbGeom::ocsToWorld(n, r.point(10));
            const double radius = r.number(40, 0.0);
            if (!(radius >= 0.0))
                throw InvalidEntity{L"negative radius"};
            if (type == "CIRCLE")
                return std::make_unique<AcDbCircle>(center, n, radius);
            return std::make_unique<AcDbArc>(center, n, radius, r.number(50, 0.0) * kDegree, r.number(51, 360.0) * kDegree);
        }
        if (type == "ELLIPSE")
            return makeEllipse(r);
        if (type == "LWPOLYLINE")
            return makeLwPolyline(r);
        if (type == "POLYLINE")
            return makePolyline(records, first, last);
        if (type == "SPLINE")
            return makeSpline(r);
        if (type == "INSERT")
            return makeInsert(r);
        if (type == "TEXT")
            return makeText(r);
        if (type == "MTEXT")
            return makeMText(r);
        if (type == "HATCH")
            return makeHatch(r);
        if (type == "ACAD_TABLE")
            return makeTable(r);
        return nullptr;
    }

    // Centre and major axis come in world coordinates, the axis relative to the centre. Start and
    // end are parameters in radians, and without them the ellipse is whole.
    std::unique_ptr<AcDbEntity> makeEllipse(const Record& r)
    {
        const AcGeVector3d n = r.normal();
        AcGeVector3d major = r.point(11).asVector();
        double ratio = r.number(40, 1.0);
        double start = r.number(41, 0.0);
        double end = r.number(42, AcGeParam::kTwoPi);
        if (!(major.length() > 0.0) || !(ratio > 0.0))
            throw InvalidEntity{L"degenerate axes"};
        if (ratio > 1.0) {
            // The minor axis is the longer one: swap, which moves the
            // parameters by a quarter turn.
            major = n.crossProduct(major) * ratio;
            // Inverted only after the new major axis was built with the old ratio. A major axis of
            // length 2 with ratio 3 becomes one of length 6 with ratio 1/3, and parameters 0 to 2
            // pi become -pi/2 to 3 pi/2, which trace the same points.
            ratio = 1.0 / ratio;
            start -= AcGeParam::kPi / 2.0;
            end -= AcGeParam::kPi / 2.0;
        }
        auto ellipse = std::make_unique<AcDbEllipse>(r.point(10), n, major, ratio);
        ellipse->setStartParam(start);
        ellipse->setEndParam(end);
        return ellipse;
    }

    // The vertices lie flat in the record: a group 10 starts one, and the 20, 40, 41 and 42 that
    // follow belong to it. That is why the groups are walked in order and not looked up by code.
    std::unique_ptr<AcDbEntity> makeLwPolyline(const Record& r)
    {
        auto poly = std::make_unique<AcDbPolyline>();
        poly->setNormal(r.normal());
        poly->setElevation(r.number(38, 0.0));
        const long long flags = r.integer(70, 0);
        const bool constant = r.find(43) != nullptr;
        // Stays at -1 until the first group 10; vertex groups before that are ignored because
        // there is nothing to put them on.
        int index = -1;
        for (std::size_t k = 1; k < r.size(); ++k) {
            const Group& g = r[k];
            if (g.code == 10) {
                poly->addVertexAt(static_cast<unsigned int>(++index), AcGePoint2d(NumberOf(g), 0.0));
            } else if (index >= 0 && g.code == 20) {
                // x and y come in separate groups, so the vertex is added with y = 0 and completed
                // here. The start and end widths below are merged in the same way.
                AcGePoint2d p;
                poly->getPointAt(static_cast<unsigned int>(index), p);
                poly->setPointAt(static_cast<unsigned int>(index), AcGePoint2d(p.x, NumberOf(g)));
            } else if (index >= 0 && g.code == 42) {
                poly->setBulgeAt(index, NumberOf(g));
            } else if (index >= 0 && (g.code == 40 || g.code == 41)) {
                double s = 0.0;
                double e = 0.0;
                poly->getWidthsAt(static_cast<unsigned int>(index), s, e);
                (g.code == 40 ? s : e) = NumberOf(g);
                poly->setWidthsAt(static_cast<unsigned int>(index), s, e);
            }
        }
        if (index < 0)
            throw InvalidEntity{L"no vertices"};
        // Applied after the vertices exist, since a constant width is a property of the segments
        // and replaces the widths given one by one.
        if (constant)
            poly->setConstantWidth(std::fmax(r.number(43, 0.0), 0.0));
        poly->setClosed((flags & 1) != 0);
        return poly;
    }

    std::unique_ptr<AcDbEntity> makePolyline(const std::vector<Record>& records, std::size_t first, std::size_t last)
    {
        const Record& r = records[first];
        const long long flags = r.integer(70, 0);
        // Bits 16 and 64 mark polygon and polyface meshes. They are not curves; the null result
        // counts them as skipped without a warning.
        if ((flags & (16 | 64)) != 0)
            return nullptr;
        std::vector<const Record*> vertices;
        // The range can include the closing SEQEND, which the test for VERTEX leaves out.
        for (std::size_t i = first + 1; i <= last; ++i) {
            const long long vertexFlags = records[i].integer(70, 0);
            // Spline frame points and mesh faces are not on the curve.
            if (records[i].type() == "VERTEX" && (vertexFlags & (16 | 128)) == 0)
                vertices.push_back(&records[i]);
        }
        if (vertices.empty())
            throw InvalidEntity{L"no vertices"};
        // Bit 8 marks a 3D polyline, whose vertices are world points. Otherwise the vertices are
        // plane points in the object coordinate system, and their common height is group 30 of the
        // POLYLINE record.
        if ((flags & 8) != 0) {
            auto poly = std::make_unique<AcDb3dPolyline>();
            for (const Record* v : vertices)
                poly->appendVertex(v->point(10));
            poly->setClosed((flags & 1) != 0);
            return poly;
        }
        auto poly = std::make_unique<AcDb2dPolyline>();
        poly->setNormal(r.normal());
        poly->setElevation(r.number(30, 0.0));
        for (const Record* v : vertices) {
            const AcGePoint3d p = v->point(10);
            poly->appendOcsVertex(AcGePoint2d(p.x, p.y), v->number(42, 0.0), v->number(40, 0.0), v->number(41, 0.0));
        }
        poly->setClosed((flags & 1) != 0);
        return poly;
    }

    // Collects the repeating groups in file order: a 10 or 11 opens a control or fit point, and
    // the codes ten and twenty higher complete the last one opened.
    std::unique_ptr<AcDbEntity> makeSpline(const Record& r)
    {
        AcGeDoubleArray knots;
        AcGeDoubleArray weights;
        AcGePoint3dArray points;
        std::vector<AcGePoint3d> fitPoints;
        AcGeVector3d tangents[2];
        for (std::size_t k = 1; k < r.size(); ++k) {
            const Group& g = r[k];
            if (g.code == 11)
                fitPoints.emplace_back(NumberOf(g), 0.0, 0.0);
            else if ((g.code == 21 || g.code == 31) && !fitPoints.empty())
                fitPoints.back()[g.code / 10 - 1] = NumberOf(g);
            else if (g.code == 12 || g.code == 13)
                tangents[g.code - 12].x = NumberOf(g);
            else if (g.code == 22 || g.code == 23)
                tangents[g.code - 22].y = NumberOf(g);
            else if (g.code == 32 || g.code == 33)
                tangents[g.code - 32].z = NumberOf(g);
            else if (g.code == 40)
                knots.append(NumberOf(g));
            else if (g.code == 41)
                weights.append(NumberOf(g));
            else if (g.code == 10)
                points.append(AcGePoint3d(NumberOf(g), 0.0, 0.0));
            else if (g.code == 20 && !points.isEmpty())
                points.last().y = NumberOf(g);
            else if (g.code == 30 && !points.isEmpty())
                points.last().z = NumberOf(g);
        }
        // Control points take precedence: fit points are used only when the record has no control
        // points.
        if (points.isEmpty() && !fitPoints.empty())
            return makeFitSpline(fitPoints, tangents[0], tangents[1]);
        if (points.isEmpty())
            throw InvalidEntity{L"no control points"};
        const long long degree = r.integer(71, 3);
        const bool rational = !weights.isEmpty();
        // A weight must exist for each control point or for none; the presence of weights alone
        // makes the spline rational.
        if (rational && weights.length() != points.length())
            throw InvalidEntity{L"weights do not match the control points"};
        auto spline = std::make_unique<AcDbSpline>();
        if (degree < 1 || degree > 25 ||
            spline->setNurbsData(static_cast<int>(degree), rational, false, false, points, knots, weights) != Acad::eOk)
            throw InvalidEntity{L"degree, knots and control points do not make a spline"};
        return spline;
    }

    // A spline given by its fit data alone is the cubic through the fit
    // points, whatever degree the record names.
    static std::unique_ptr<AcDbEntity> makeFitSpline(const std::vector<AcGePoint3d>& fitPoints,
                                                     const AcGeVector3d& startTangent, const AcGeVector3d& endTangent)
    {
        DbFitSpline fit;
        if (!DbFitSpline::interpolate(fitPoints, startTangent, endTangent, fit))
            throw InvalidEntity{L"fewer than two distinct fit points"};
        auto spline = std::make_unique<AcDbSpline>();
        if (fit.setOn(*spline) != Acad::eOk)
            throw InvalidEntity{L"the fit points do not make a spline"};
        return spline;
    }

    std::unique_ptr<AcDbEntity> makeInsert(const Record& r)
    {
        const std::wstring name = r.text(2);
        if (name.empty())
            throw InvalidEntity{L"no block name"};
        const AcGeVector3d n = r.normal();
        // The block may not have been defined yet. blockId then makes an empty record that a later
        // BLOCK fills, and finish warns if none does.
        auto insert = std::make_unique<AcDbBlockReference>(AcGePoint3d::kOrigin, blockId(name));
        const AcGeScale3d scale(r.number(41, 1.0), r.number(42, 1.0), r.number(43, 1.0));
        // A zero factor would flatten the block and leave a transformation without an inverse.
        if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0)
            throw InvalidEntity{L"zero scale"};
        insert->setNormal(n);
        insert->setRotation(r.number(50, 0.0) * kDegree);
        insert->setScaleFactors(scale);
        insert->setPosition(DbGeom::ocsToWorld(n, r.point(10)));
        return insert;
    }

    std::unique_ptr<AcDbEntity> makeText(const Record& r)
    {
        const AcGeVector3d n = r.normal();
        auto text = std::make_unique<AcDbText>();
        text->setNormal(n);
        text->setPosition(DbGeom::ocsToWorld(n, r.point(10)));
        // Without a group 11 the alignment point falls back to the insertion point, coordinate by
        // coordinate.
        text->setAlignmentPoint(DbGeom::ocsToWorld(n, r.point(11, r.point(10))));
        text->setTextString(r.text(1).c_str());
        // A missing height and one that is not positive both give way to the drawing's text size,
        // so the text always has a size to lay it out with.
        const double height = r.number(40, m_db.textsize());
        text->setHeight(height > 0.0 ? height : m_db.textsize());
        text->setRotation(r.number(50, 0.0) * kDegree);
        const double factor = r.number(41, 1.0);
        if (factor > 0.0)
            text->setWidthFactor(factor);
        text->setHorizontalMode(static_cast<int>(r.integer(72, 0)));
        text->setVerticalMode(static_cast<int>(r.integer(73, 0)));
        text->setTextStyle(styleId(r.text(7)));
        return text;
    }

    // Unlike that of a single-line text, the insertion point is taken as a world point and set
    // without conversion.
    std::unique_ptr<AcDbEntity> makeMText(const Record& r)
    {
        const AcGeVector3d n = r.normal();
        auto text = std::make_unique<AcDbMText>();
        text->setNormal(n);
        text->setLocation(r.point(10));
        std::wstring contents;
        // Long contents are cut into pieces: the groups 3 hold the beginning in order, and group 1
        // holds the end. Swapping the two steps would put the end first.
        for (std::size_t k = 1; k < r.size(); ++k)
            if (r[k].code == 3)
                contents += TextOf(r[k]);
        contents += r.text(1);
        text->setContents(contents.c_str());
        const double height = r.number(40, m_db.textsize());
        text->setTextHeight(height > 0.0 ? height : m_db.textsize());
        text->setWidth(std::fmax(r.number(41, 0.0), 0.0));
        const long long attachment = r.integer(71, 1);
        // Attachment points are numbered 1 to 9; anything else becomes 1, so that the cast never
        // makes an unknown value.
        text->setAttachment(static_cast<AcDb::AttachmentPoint>(attachment >= 1 && attachment <= 9 ? attachment : 1));
        // A direction vector takes precedence over the angle. It is a world vector, so ocsAngle
        // measures it against the X axis of the text's own plane.
        if (r.find(11) != nullptr)
            text->setRotation(DbGeom::ocsAngle(n, r.point(11).asVector()));
        else
            text->setRotation(r.number(50, 0.0) * kDegree);
        text->setTextStyle(styleId(r.text(7)));
        return text;
    }

    // Appends the sampled points of a curve (all but the last, which the
    // next edge starts with) as straight vertices.
    static void appendSamples(const std::function<AcGePoint2d(double)>& at, double from, double to, int count,
                              AcGePoint2dArray& points, AcGeDoubleArray& bulges)
    {
        // Points and bulges grow together, as a loop needs one bulge per vertex. From 0 to 1 with
        // a count of 4, the parameters are 0, 0.25, 0.5 and 0.75; the 1 is left to the next edge.
        for (int i = 0; i < count; ++i) {
            points.append(at(from + (to - from) * i / count));
            bulges.append(0.0);
        }
    }

    // Reads the groups of one edge.  Every value is read into a variable of
    // its own, in file order: the cursor must not be left to the unspecified
    // order of evaluation of constructor arguments.
    void readEdge(Cursor& c, AcGePoint2dArray& points, AcGeDoubleArray& bulges)
    {
        // Types 1 to 4 are line, arc, ellipse and spline. Each one adds its vertices to the same
        // loop and omits its end point, which is the start of the next edge or, for the last edge,
        // of the first.
        const long long type = c.integer(72);
        if (type == 1) {
            const double x = c.number(10);
            const double y = c.number(20);
            // The end point is read to move the cursor past it and is not used.
            c.number(11);
            c.number(21);
            points.append(AcGePoint2d(x, y));
            bulges.append(0.0);
        } else if (type == 2) {
            const double cx = c.number(10);
            const double cy = c.number(20);
            const AcGePoint2d center(cx, cy);
            const double radius = c.number(40);
            double a0 = c.number(50) * kDegree;
            double a1 = c.number(51) * kDegree;
            const bool ccw = c.integer(73) != 0;
            // Clockwise edges store their angles mirrored.
            double sweep = AcGeParam::normalizeAngle(a1 - a0);
            if (sweep == 0.0)
                sweep = AcGeParam::kTwoPi;
            if (!ccw) {
                a0 = -a0;
                sweep = -sweep;
            }
            points.append(center + AcGeVector2d(std::cos(a0), std::sin(a0)) * radius);
            // A bulge is the tangent of a quarter of the included angle, positive when
            // counterclockwise: a quarter circle gives tan(22.5 degrees), about 0.414, and a half
            // circle gives 1.
            bulges.append(std::tan(sweep / 4.0));
        } else if (type == 3) {
            const double cx = c.number(10);
            const double cy = c.number(20);
            const double mx = c.number(11);
            const double my = c.number(21);
            const AcGePoint2d center(cx, cy);
            const AcGeVector2d major(mx, my);
            const double ratio = c.number(40);
            double a0 = c.number(50) * kDegree;
            double a1 = c.number(51) * kDegree;
            const bool ccw = c.integer(73) != 0;
            // The major axis turned a quarter counterclockwise and shortened by the ratio: (4, 0)
            // with ratio 0.5 gives (0, 2).
            const AcGeVector2d minor = AcGeVector2d(-major.y, major.x) * ratio;
            double sweep = AcGeParam::normalizeAngle(a1 - a0);
            if (sweep == 0.0)
                sweep = AcGeParam::kTwoPi;
            if (!ccw) {
                a0 = -a0;
                sweep = -sweep;
            }
            // A bulge describes only circular arcs, so the ellipse becomes 32 straight pieces.
            appendSamples([&](double t) { return center + major * std::cos(t) + minor * std::sin(t); }, a0, a0 + sweep,
                          32, points, bulges);
        } else if (type == 4) {
            const int degree = static_cast<int>(c.integer(94));
            const bool rational = c.integer(73) != 0;
            // The periodic flag is read to keep the cursor in step; the knots already say what is
            // needed.
            c.integer(74);
            const long long knotCount = c.integer(95);
            const long long pointCount = c.integer(96);
            std::vector<double> knots;
            // A count larger than the groups present does no harm to memory: the first missing
            // group throws, and the hatch is skipped.
            for (long long k = 0; k < knotCount; ++k)
                knots.push_back(c.number(40));
            std::vector<AcGePoint3d> controls;
            std::vector<double> weights;
            for (long long k = 0; k < pointCount; ++k) {
                const double x = c.number(10);
                controls.emplace_back(x, c.number(20), 0.0);
                if (rational && c.atCode(42))
                    weights.push_back(c.number(42));
            }
            if (c.atCode(97)) {
                const long long fits = c.integer(97);
                for (long long k = 0; k < fits; ++k) {
                    c.number(11);
                    c.number(21);
                }
            }
            for (int tangentCode : {12, 13})
                if (c.atCode(tangentCode)) {
                    c.number(tangentCode);
                    c.number(tangentCode + 10);
                }
            DbNurbs3d curve;
            if (!curve.set(degree, knots, controls, weights.size() == controls.size() ? weights : std::vector<double>()))
                throw InvalidEntity{L"invalid spline edge"};
            // The control points lie in the plane z = 0, so z is dropped. The number of samples
            // grows with the distinct knots: a cubic of one span has two of them, its ends, and
            // gets 32 samples.
            appendSamples([&](double t) {
                const AcGePoint3d p = curve.evalPoint(t);
                return AcGePoint2d(p.x, p.y);
            }, curve.startParam(), curve.endParam(), 16 * static_cast<int>(curve.spans().size()), points, bulges);
        } else {
            throw InvalidEntity{L"unknown edge type " + std::to_wstring(type)};
        }
    }

    // Pattern, elevation and style are looked up by code, but the loops are read by a cursor,
    // because the same codes return in them with meanings that depend on their place.
    std::unique_ptr<AcDbEntity> makeHatch(const Record& r)
    {
        auto hatch = std::make_unique<AcDbHatch>();
        const AcGeVector3d n = r.normal();
        hatch->setNormal(n);
        hatch->setElevation(r.number(30, 0.0));
        const std::wstring pattern = r.text(2);
        const long long patternType = r.integer(76, 1);
        hatch->setPattern(static_cast<AcDbHatch::HatchPatternType>(patternType >= 0 && patternType <= 2 ? patternType : 1),
                          pattern.empty() ? L"SOLID" : pattern.c_str());
        // Index 0 is the group that names the record and can never be a 91, so 0 serves as the
        // mark for not found.
        std::size_t start = 0;
        for (std::size_t k = 1; k < r.size(); ++k)
            if (r[k].code == 91) {
                start = k;
                break;
            }
        if (start == 0)
            throw InvalidEntity{L"no boundary loops"};
        Cursor c(r, start);
        const long long loops = c.integer(91);
        for (long long loop = 0; loop < loops; ++loop) {
            const long long flags = c.integer(92);
            AcGePoint2dArray points;
            AcGeDoubleArray bulges;
            // Bit 2 marks a loop given as one polyline: vertices with optional bulges. Other loops
            // are lists of edges.
            if ((flags & 2) != 0) {
                const bool hasBulge = c.integer(72) != 0;
                c.integer(73);
                const long long count = c.integer(93);
                for (long long k = 0; k < count; ++k) {
                    // Read into a variable of its own so that the 10 is consumed before the 20.
                    const double x = c.number(10);
                    points.append(AcGePoint2d(x, c.number(20)));
                    bulges.append(hasBulge && c.atCode(42) ? c.number(42) : 0.0);
                }
            } else {
                const long long edges = c.integer(93);
                for (long long k = 0; k < edges; ++k)
                    readEdge(c, points, bulges);
            }
            // The handles of the objects the boundary came from are passed over, so that the
            // cursor stands at the next loop. The loop also ends when there are fewer handles than
            // announced.
            if (c.atCode(97)) {
                const long long sources = c.integer(97);
                for (long long k = 0; k < sources && c.atCode(330); ++k)
                    c.skip(330);
            }
            if (points.isEmpty())
                throw InvalidEntity{L"an empty boundary loop"};
            hatch->appendLoop((flags & 1) != 0 ? AcDbHatch::kExternal : AcDbHatch::kDefault, points, bulges);
        }
        // Catches a loop count of zero as well as loops that the hatch did not take.
        if (hatch->numLoops() == 0)
            throw InvalidEntity{L"no boundary loops"};
        const long long style = r.integer(75, 0);
        hatch->setHatchStyle(static_cast<AcDbHatch::HatchStyle>(style >= 0 && style <= 2 ? style : 0));
        return hatch;
    }

    // The groups are walked in order in two phases. Before the first 171 they describe the table:
    // rows, columns, direction, row heights and column widths. From there on they belong to the
    // current cell, and inCells tells the phases apart because codes such as 91 can return within
    // a cell.
    std::unique_ptr<AcDbEntity> makeTable(const Record& r)
    {
        auto table = std::make_unique<AcDbTable>();
        // The drawing's current table style for now; makeTableStyles puts the style that the
        // record names in its place once the styles exist.
        table->setTableStyle(m_db.tablestyle());
        std::size_t k = 1;
        // Skips the groups ahead of the table's own part of the record. Without that marker k
        // reaches the end, no size is found, and the table is refused below.
        while (k < r.size() && !(r[k].code == 100 && Trim(r[k].value) == "AcDbTable"))
            ++k;
        table->setPosition(r.point(10));
        long long rows = 0;
        long long columns = 0;
        std::vector<double> heights;
        std::vector<double> widths;
        std::size_t cell = 0;
        bool inCells = false;
        for (; k < r.size(); ++k) {
            const Group& g = r[k];
            if (!inCells && g.code == 91 && rows == 0)
                rows = IntegerOf(g);
            else if (!inCells && g.code == 92 && columns == 0)
                columns = IntegerOf(g);
            else if (!inCells && g.code == 11)
                table->setDirection(r.point(11).asVector());
            else if (g.code == 141)
                heights.push_back(NumberOf(g));
            else if (g.code == 142)
                widths.push_back(NumberOf(g));
            // A 171 opens a cell. The first one also fixes the size, which must happen before any
            // cell can be filled; the later ones move on to the next cell.
            if (g.code == 171) {
                if (!inCells) {
                    if (rows < 1 || columns < 1 || rows * columns > 1000000 || table->setSize(static_cast<int>(rows),
                                                                                              static_cast<int>(columns)) != Acad::eOk)
                        throw InvalidEntity{L"bad table size"};
                    inCells = true;
                } else {
                    ++cell;
                }
                if (cell >= static_cast<std::size_t>(rows * columns))
                    throw InvalidEntity{L"more cells than rows by columns"};
                continue;
            }
            if (!inCells)
                continue;
            // Cells are listed row by row: in a table of 3 columns, cell 7 is row 7 / 3 = 2,
            // column 7 % 3 = 1.
            const int row = static_cast<int>(cell / static_cast<std::size_t>(columns));
            const int column = static_cast<int>(cell % static_cast<std::size_t>(columns));
            // A merged range is given at its first cell as its width in
            // columns (175) and its height in rows (176).
            if (g.code == 175 || g.code == 176) {
                const long long span = IntegerOf(g);
                if (span > 1) {
                    int minRow = row;
                    int maxRow = row;
                    int minColumn = column;
                    int maxColumn = column;
                    // Picks up the range that the cell already has, so the second of the two
                    // groups extends it in the other direction. With 175 = 2 and then 176 = 3 at
                    // row 1, column 0, the first merge covers columns 0 to 1 of row 1 and the
                    // second covers them over rows 1 to 3.
                    table->isMergedCell(row, column, &minRow, &maxRow, &minColumn, &maxColumn);
                    const long long last = (g.code == 175 ? column : row) + span - 1;
                    // A span that would leave the table is ignored, and the cell keeps the range
                    // it had.
                    if (last < (g.code == 175 ? columns : rows)) {
                        (g.code == 175 ? maxColumn : maxRow) = static_cast<int>(last);
                        unmerge(*table, row, column);
                        if (table->mergeCells(minRow, maxRow, minColumn, maxColumn) != Acad::eOk)
                            m_warnings.push_back(L"line " + std::to_wstring(g.line) +
                                                 L": a merged range of a table overlaps another and is left out");
                    }
                }
            } else if (g.code == 340) {
                // A handle that no block record gave leaves the cell without a block.
                const auto named = m_blockRecordNames.find(Trim(g.value));
                if (named != m_blockRecordNames.end())
                    table->setBlockTableRecordId(row, column, blockId(named->second), autoFit(r, k));
            }
            if (g.code == 1)
                table->setTextString(row, column, TextOf(g).c_str());
            else if (g.code == 140 && NumberOf(g) > 0.0)
                table->setTextHeight(row, column, NumberOf(g));
            else if (g.code == 170 && IntegerOf(g) >= 1 && IntegerOf(g) <= 9)
                table->setAlignment(row, column, static_cast<AcDb::CellAlignment>(IntegerOf(g)));
        }
        // A table that lists no cells still gets its size here. One without a usable count of rows
        // or columns is refused.
        if (!inCells && (rows < 1 || columns < 1 || rows * columns > 1000000 ||
                         table->setSize(static_cast<int>(rows), static_cast<int>(columns)) != Acad::eOk))
            throw InvalidEntity{L"bad table size"};
        // The sizes were collected before the table had its rows and columns, so they can be set
        // only now. Surplus values are ignored, and those that are not positive leave the default.
        for (std::size_t i = 0; i < heights.size() && i < static_cast<std::size_t>(rows); ++i)
            if (heights[i] > 0.0)
                table->setRowHeight(static_cast<int>(i), heights[i]);
        for (std::size_t i = 0; i < widths.size() && i < static_cast<std::size_t>(columns); ++i)
            if (widths[i] > 0.0)
                table->setColumnWidth(static_cast<int>(i), widths[i]);
        return table;
    }

    // The autofit flag (174) of the cell whose groups include position k:
    // it stands among the cell's groups, before or after its block.
    static bool autoFit(const Record& r, std::size_t k)
    {
        // Goes back to the 171 that opened the cell and then forward to the next one, so the flag
        // of a neighbouring cell is not taken by mistake.
        std::size_t first = k;
        while (first > 1 && r[first].code != 171)
            --first;
        for (std::size_t j = first + 1; j < r.size() && r[j].code != 171; ++j)
            if (r[j].code == 174)
                return IntegerOf(r[j]) != 0;
        return false;
    }

    // A cell's range, given again by its second group, replaces the one the
    // first made.
    static void unmerge(AcDbTable& table, int row, int column)
    {
        int minRow = 0;
        int maxRow = 0;
        int minColumn = 0;
        int maxColumn = 0;
        // Undoes only a range whose top left cell is this one. A range that covers the cell from
        // elsewhere stays, and the merge that follows is then reported as an overlap.
        if (table.isMergedCell(row, column, &minRow, &maxRow, &minColumn, &maxColumn) && minRow == row &&
            minColumn == column)
            table.unmergeCells(minRow, maxRow, minColumn, maxColumn);
    }

    // The arrays are indexed 0 data, 1 header, 2 title; a zero means that the file gave no value.
    struct TableStyleData
    {
        std::wstring textStyle;
        std::array<double, 3> heights{{0.0, 0.0, 0.0}};
        std::array<long long, 3> alignments{{0, 0, 0}};
    };

    // Works in two steps. First the dictionaries, groups and table styles are collected by handle;
    // then the names in the root dictionary lead to those for groups and table styles, which may
    // stand anywhere in the section.
    void readObjects(const std::vector<Record>& records, std::size_t from, std::size_t to)
    {
        std::map<std::string, std::vector<std::pair<std::wstring, std::string>>> dictionaries;
        std::string root;
        for (std::size_t i = from; i < to; ++i) {
            const Record& r = records[i];
            const std::string handle = r.find(5) != nullptr ? Trim(r.find(5)->value) : std::string();
            if (r.type() == "DICTIONARY") {
                // The first dictionary of the section is taken as the root that names the others.
                if (root.empty())
                    root = handle;
                auto& entries = dictionaries[handle];
                std::wstring key;
                for (std::size_t k = 1; k < r.size(); ++k) {
                    // The name stays in force until the next 3, so the handle that follows is
                    // paired with it. A handle ahead of the first name is ignored.
                    if (r[k].code == 3)
                        key = TextOf(r[k]);
                    else if ((r[k].code == 350 || r[k].code == 360) && !key.empty())
                        entries.emplace_back(key, Trim(r[k].value));
                }
            } else if (r.type() == "GROUP") {
                GroupData data;
                data.description = r.text(300);
                data.anonymous = r.integer(70, 0) != 0;
                data.selectable = r.integer(71, 1) != 0;
                for (std::size_t k = 1; k < r.size(); ++k)
                    if (r[k].code == 340)
                        data.members.push_back(Trim(r[k].value));
                m_groups[handle] = data;
            } else if (r.type() == "TABLESTYLE") {
                m_tableStyles[handle] = readTableStyle(r);
            }
        }
        // The lookups inside the loop may add an empty entry for a dictionary that is not there. A
        // std::map keeps references to its other elements valid then, so the loop over the root
        // goes on undisturbed.
        for (const auto& entry : dictionaries[root]) {
            if (entry.first == L"ACAD_GROUP")
                m_groupEntries = dictionaries[entry.second];
            else if (entry.first == L"ACAD_TABLESTYLE")
                m_tableStyleEntries = dictionaries[entry.second];
        }
    }

    // A table style gives its text style, then the text height (140) and
    // the alignment (170) of its cell styles in the order data, header,
    // title.
    static TableStyleData readTableStyle(const Record& r)
    {
        TableStyleData data;
        std::size_t height = 0;
        std::size_t alignment = 0;
        for (std::size_t k = 1; k < r.size(); ++k) {
            if (r[k].code == 7 && data.textStyle.empty())
                data.textStyle = TextOf(r[k]);
            else if (r[k].code == 140 && height < data.heights.size())
                data.heights[height++] = NumberOf(r[k]);
            else if (r[k].code == 170 && alignment < data.alignments.size())
                data.alignments[alignment++] = IntegerOf(r[k]);
        }
        return data;
    }

    // Turns the collected table styles into dictionary entries and afterwards gives the tables
    // their styles. It has to run after the entities and the objects, because it needs the ids of
    // the tables and the data of the styles.
    void makeTableStyles()
    {
        AcDbDictionary* dictionary = nullptr;
        if (m_tableStyleEntries.empty() || m_db.getTableStyleDictionary(dictionary, AcDb::kForWrite) != Acad::eOk)
            return;
        // Maps the file's handle of a style to its id in this database, for the tables that refer
        // to it below.
        std::map<std::string, AcDbObjectId> made;
        for (const auto& entry : m_tableStyleEntries) {
            auto found = m_tableStyles.find(entry.second);
            if (found == m_tableStyles.end())
                continue;
            // The default drawing's own style of that name takes the file's
            // values.
            AcDbTableStyle* style = nullptr;
            AcDbObjectId id;
            if (dictionary->getAt(entry.first.c_str(), style, AcDb::kForWrite) == Acad::eOk) {
                id = style->objectId();
            } else {
                style = new AcDbTableStyle;
                // The dictionary owns the new style once setAt succeeds; a refused one is deleted
                // here.
                if (dictionary->setAt(entry.first.c_str(), style, id) != Acad::eOk) {
                    delete style;
                    continue;
                }
            }
            const TableStyleData& data = found->second;
            const wchar_t* cellStyles[] = {L"_DATA", L"_HEADER", L"_TITLE"};
            for (std::size_t i = 0; i < data.heights.size(); ++i) {
                if (data.heights[i] > 0.0)
                    style->setTextHeight(data.heights[i], cellStyles[i]);
                if (data.alignments[i] >= AcDb::kTopLeftCell && data.alignments[i] <= AcDb::kBottomRightCell)
                    style->setAlignment(static_cast<AcDb::CellAlignment>(data.alignments[i]), cellStyles[i]);
            }
            if (!data.textStyle.empty())
                style->setTextStyle(styleId(data.textStyle));
            style->close();
            made[entry.second] = id;
            if (DbText::upper(entry.first) == DbText::upper(m_currentTableStyle))
                m_db.setTablestyle(id);
        }
        dictionary->close();
        // A table whose style was not made keeps the one that makeTable gave it.
        for (const auto& ref : m_tableStyleRefs) {
            auto style = made.find(ref.second);
            AcDbTable* table = nullptr;
            if (style == made.end() || acdbOpenObject(table, ref.first, AcDb::kForWrite) != Acad::eOk)
                continue;
            table->setTableStyle(style->second);
            table->close();
        }
    }

    // Resolves what had to wait for the whole file. References that close a cycle are dropped
    // here, before the caller gets the drawing.
    void finish()
    {
        makeGroups();
        makeTableStyles();
        dropSelfReferences();
        // A block is in m_blocks as soon as it is mentioned, but in m_defined only with its BLOCK
        // record, so the difference is the blocks that are missing. The names appear in upper case
        // because that is the form of the keys.
        for (const auto& block : m_blocks)
            if (m_defined.count(block.first) == 0)
                m_warnings.push_back(L"block " + block.first + L" is referenced but not defined");
        AcDbObjectId id;
        // Looks the layer up without making it, so a name that stands in the header alone does not
        // create a layer.
        if (!m_currentLayer.empty() && findLayer(m_currentLayer, id))
            m_db.setClayer(id);
        if (!m_currentStyle.empty())
            m_db.setTextstyle(styleId(m_currentStyle));
    }

    void makeGroups()
    {
        AcDbDictionary* dictionary = nullptr;
        if (m_groupEntries.empty() || m_db.getGroupDictionary(dictionary, AcDb::kForWrite) != Acad::eOk)
            return;
        for (const auto& entry : m_groupEntries) {
            auto found = m_groups.find(entry.second);
            if (found == m_groups.end())
                continue;
            auto* group = new AcDbGroup(found->second.description.c_str(), found->second.selectable);
            for (const std::string& member : found->second.members) {
                // Members that were skipped or not read have no entry and are left out of the
                // group.
                auto id = m_handles.find(member);
                if (id != m_handles.end())
                    group->append(id->second);
            }
            AcDbObjectId id;
            if (dictionary->setAt(entry.first.c_str(), group, id) != Acad::eOk) {
                delete group;
                continue;
            }
            // The search with position 0 tests for a leading asterisk only; such a name marks an
            // anonymous group even when the flag is not set.
            if (found->second.anonymous || entry.first.rfind(L"*", 0) == 0)
                group->setAnonymous();
            group->close();
        }
        dictionary->close();
    }

    // A block that reaches itself through its references would be exploded
    // for ever: the references that close such a cycle are erased.  The walk
    // keeps its own stack, so that a hostile file with very deep nesting
    // cannot overflow the thread's.
    void dropSelfReferences()
    {
        AcDbBlockTable* table = nullptr;
        if (m_db.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
            return;
        // A copy of the ids, which lets the table be closed before the walk begins.
        const std::vector<AcDbObjectId> blocks = table->recordIds();
        table->close();
        const auto recordOf = [](const AcDbObjectId& id) {
            return id.isValid() ? AcDbBlockTableRecord::cast(id.slot()->object) : nullptr;
        };
        // 0 is not yet visited, 1 is on the current path and 2 is finished. A reference to a block
        // in state 1 leads back up the path and closes a cycle; one to a block in state 2 is
        // harmless and is not followed again, so no block is walked twice.
        std::map<AcDbObjectId, int> state;
        for (const AcDbObjectId& root : blocks) {
            if (state[root] != 0 || recordOf(root) == nullptr)
                continue;
            // Each frame: a block on the current path and the next entity of
            // it to look at.
            std::vector<std::pair<AcDbObjectId, std::size_t>> path{{root, 0}};
            state[root] = 1;
            while (!path.empty()) {
                const AcDbObjectId block = path.back().first;
                const AcDbBlockTableRecord* record = recordOf(block);
                const std::vector<AcDbObjectId>& entities = record->entityIds();
                if (path.back().second >= entities.size()) {
                    state[block] = 2;
                    path.pop_back();
                    continue;
                }
                // The position moves on before a nested block is entered, so the walk resumes at
                // the next entity when it returns.
                const AcDbObjectId id = entities[path.back().second++];
                const auto* reference = id.isErased() || !id.isValid() ? nullptr
                                                                       : AcDbBlockReference::cast(id.slot()->object);
                if (reference == nullptr || recordOf(reference->blockTableRecord()) == nullptr)
                    continue;
                const AcDbObjectId target = reference->blockTableRecord();
                if (state[target] == 1) {
                    // Only the slot is marked, and the block's list of entities stays as it is, so
                    // the positions on the path remain right. If A holds B and B holds A, a walk
                    // that begins at A drops the reference in B and keeps the one in A.
                    id.slot()->erased = true;
                    m_warnings.push_back(L"a reference to block " + std::wstring(recordOf(target)->getName()) +
                                         L" that makes it contain itself was dropped");
                } else if (state[target] == 0) {
                    state[target] = 1;
                    path.emplace_back(target, 0);
                }
            }
        }
    }

    bool findLayer(const std::wstring& name, AcDbObjectId& id)
    {
        AcDbLayerTable* table = nullptr;
        if (m_db.getLayerTable(table, AcDb::kForRead) != Acad::eOk)
            return false;
        const bool found = table->getAt(name.c_str(), id) == Acad::eOk;
        table->close();
        return found;
    }

    // Layers named by entities but missing from the table are made, as the
    // host does on reading.
    AcDbObjectId layerId(const std::wstring& name)
    {
        AcDbObjectId id;
        if (findLayer(name, id))
            return id;
        AcDbLayerTable* table = nullptr;
        if (m_db.getLayerTable(table, AcDb::kForWrite) != Acad::eOk)
            return id;
        auto* layer = new AcDbLayerTableRecord;
        // The table takes the layer over when add succeeds; a layer whose name or entry is refused
        // is deleted here.
        if (layer->setName(name.c_str()) == Acad::eOk && table->add(id, layer) == Acad::eOk)
            layer->close();
        else
            delete layer;
        table->close();
        return id;
    }

    // Unlike a layer, an unknown style is not made: an empty or unlisted name gives the drawing's
    // current text style.
    AcDbObjectId styleId(const std::wstring& name)
    {
        AcDbObjectId id;
        AcDbTextStyleTable* table = nullptr;
        if (m_db.getTextStyleTable(table, AcDb::kForRead) != Acad::eOk)
            return id;
        if (name.empty() || table->getAt(name.c_str(), id) != Acad::eOk)
            id = m_db.textstyle();
        table->close();
        return id;
    }

    AcDbObjectId paperSpace()
    {
        return blockId(ACDB_PAPER_SPACE);
    }

    // Gives the record of a block by name and makes an empty one at the first mention, so
    // references may come before the definition. The key is in upper case, so that names differing
    // only in case share one record. Model space is answered directly and never enters m_blocks.
    AcDbObjectId blockId(const std::wstring& name)
    {
        const std::wstring key = DbText::upper(name);
        if (key == L"*MODEL_SPACE")
            return m_db.modelSpaceId();
        auto found = m_blocks.find(key);
        if (found != m_blocks.end())
            return found->second;
        AcDbObjectId id;
        AcDbBlockTable* table = nullptr;
        if (m_db.getBlockTable(table, AcDb::kForWrite) != Acad::eOk)
            return id;
        if (table->getAt(name.c_str(), id) != Acad::eOk) {
            auto* record = new AcDbBlockTableRecord;
            if (record->setName(name.c_str()) == Acad::eOk && table->add(id, record) == Acad::eOk)
                record->close();
            else
                delete record;
        }
        table->close();
        // Paper space belongs to a drawing even when the file has no BLOCK for it, so it counts as
        // defined and causes no warning.
        if (key == L"*PAPER_SPACE")
            m_defined.insert(key);
        m_blocks[key] = id;
        return id;
    }

    struct GroupData
    {
        std::wstring description;
        bool anonymous = false;
        bool selectable = true;
        std::vector<std::string> members;
    };

    AcDbDatabase& m_db;
    std::vector<std::wstring>& m_warnings;
    std::map<std::wstring, int>& m_read;
    std::map<std::wstring, int>& m_skipped;
    // By upper-case name, the blocks that were mentioned or defined; also spares a second search
    // of the block table.
    std::map<std::wstring, AcDbObjectId> m_blocks;
    std::set<std::wstring> m_defined;
    // From the file's handle to the id of the entity made for it. Handles in the file and ids in
    // the database are unrelated, so references between objects have to pass through here.
    std::map<std::string, AcDbObjectId> m_handles;
    std::map<std::string, std::wstring> m_blockRecordNames;
    std::map<std::string, GroupData> m_groups;
    // Name and handle of the groups, in the order of their dictionary; m_groups holds the contents
    // under the same handles.
    std::vector<std::pair<std::wstring, std::string>> m_groupEntries;
    std::map<std::string, TableStyleData> m_tableStyles;
    std::vector<std::pair<std::wstring, std::string>> m_tableStyleEntries;
    // Tables with the handle of the style they ask for, kept until makeTableStyles has made the
    // styles.
    std::vector<std::pair<AcDbObjectId, std::string>> m_tableStyleRefs;
    std::wstring m_currentLayer;
    std::wstring m_currentStyle;
    std::wstring m_currentTableStyle;
};
}

Acad::ErrorStatus DxfReader::readFile(const std::wstring& path, AcDbDatabase& database)
{
    // Binary mode leaves the line ends as they are and makes the size found below agree with the
    // bytes read.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) {
        m_error = L"cannot open " + path;
        return Acad::eFileAccessErr;
    }
    // Read at its known size: growing the text as it comes would need room
    // for it about twice.
    std::string bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // An unknown size is negative and skips the read like an empty file; readBytes then reports
    // that there are no groups.
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        file.read(&bytes[0], size);
        // Cuts the text to what was really read, in case the file gave less than its size
        // promised.
        bytes.resize(static_cast<std::size_t>(file.gcount()));
    }
    return readBytes(bytes, database);
}

// Clears the results of an earlier read, then lexes, splits and parses. An exception from those
// steps becomes an error text and eDxfReadError. The parser writes into the database as it goes,
// and nothing is rolled back here, so after a failed read the database holds what was added before
// the fault.
Acad::ErrorStatus DxfReader::readBytes(const std::string& bytes, AcDbDatabase& database)
{
    m_error.clear();
    m_warnings.clear();
    m_read.clear();
    m_skipped.clear();
    try {
        // Must live as long as the records, which point into it.
        const std::vector<Group> groups = Lex(bytes);
        const std::vector<Record> records = SplitRecords(groups);
        Parser(database, m_warnings, m_read, m_skipped).run(records);
        return Acad::eOk;
    } catch (const SyntaxError& fault) {
        m_error = L"line " + std::to_wstring(fault.line) + L": " + fault.message;
    } catch (const InvalidEntity& fault) {
        m_error = fault.message;
    } catch (const std::bad_alloc&) {
        m_error = L"not enough memory to hold it";
    } catch (const std::exception& fault) {
        // Every caller says that the drawing cannot be read.
        m_error = DbText::fromUtf8(fault.what());
    }
    return Acad::eDxfReadError;
}

// Adds up the entities that were not taken over, whatever their type, from the last read.
int DxfReader::skippedCount() const
{
    int count = 0;
    for (const auto& entry : m_skipped)
        count += entry.second;
    return count;
}
