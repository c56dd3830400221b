// The drag-and-drop objects' rules without COM: the drag loop's answers,
// the granted effect, the format matches and the enumerator's position.
#include "controls/DragDropRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace dragdrop;

// The fields of the system's format descriptor that the rules read.
struct Format {
    // The rules are templates over the descriptor type, so these members keep the names of the
    // system's FORMATETC; renaming one would stop the calls below from compiling.
    std::uint16_t cfFormat;
    void* ptd;
    std::uint32_t dwAspect;
    std::int32_t lindex;
    std::uint32_t tymed;
};

constexpr std::uint32_t kStream = 4;
constexpr std::uint32_t kStorage = 8;
// Has the same value as kStream, but the two never meet: this one goes into dwAspect, kStream into
// tymed.
constexpr std::uint32_t kIcon = 4;

// Takes the medium before the aspect, the reverse of their order in Format, so that the aspect can
// default to content. Make(1, kStream) gives format 1, aspect content, lindex -1 and tymed 4.
Format Make(std::uint16_t format, std::uint32_t medium, std::uint32_t aspect = kAspectContent)
{
    return Format{format, nullptr, aspect, -1, medium};
}

TEST(DragDropRulesTest, TheDragLoopAndTheGrantedEffect)
{
    // Escape outranks the buttons: the answer is cancel although the left button is still down.
    // Without it the drag goes on while a mouse button is held and drops once none is, whatever
    // Ctrl says.
    EXPECT_EQ(ContinueDrag(true, kKeyLeftButton), kCancel);
    EXPECT_EQ(ContinueDrag(false, kKeyLeftButton), kOk);
    EXPECT_EQ(ContinueDrag(false, kKeyRightButton | kKeyControl), kOk);
    EXPECT_EQ(ContinueDrag(false, kKeyControl), kDrop);
    EXPECT_EQ(ContinueDrag(false, 0), kDrop);

    struct Row {
        const char* what;
        bool matched;
        std::uint32_t keys;
        std::uint32_t allowed;
        std::uint32_t effect;
    };
    // The keys pick one effect and the allowed mask grants or refuses it, with no falling back:
    // Ctrl where only the move is allowed gives none. Without Ctrl or Shift the first allowed of
    // copy, move and link is taken.
    const Row rows[] = {
        {"a header move without keys", true, kKeyLeftButton, kEffectMove, kEffectMove},
        {"Shift asks for the move", true, kKeyShift, kEffectMove, kEffectMove},
        {"Ctrl asks for a copy, which a header move refuses", true, kKeyControl, kEffectMove, kEffectNone},
        {"Ctrl and Shift ask for a link", true, kKeyControl | kKeyShift, kEffectMove, kEffectNone},
        {"a link where links are allowed", true, kKeyControl | kKeyShift, kEffectLink | kEffectMove, kEffectLink},
        {"the copy comes first without keys", true, 0, kEffectMove | kEffectCopy, kEffectCopy},
        {"then the move", true, 0, kEffectMove | kEffectLink, kEffectMove},
        {"a link alone", true, 0, kEffectLink, kEffectLink},
        {"nothing allowed", true, 0, kEffectNone, kEffectNone},
        {"not matched", false, 0, kEffectMove, kEffectNone},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GrantedEffect(row.matched, row.keys, row.allowed), row.effect) << row.what;
}

TEST(DragDropRulesTest, StoredFormatsAnswerRequests)
{
    const std::vector<Format> header{Make(0xC123, kMediumGlobal)};
    const std::vector<Format> two{Make(1, kStream), Make(0xC123, kMediumGlobal | kStream)};
    const std::vector<Format> reversed{Make(0xC123, kMediumGlobal | kStream), Make(1, kStream)};
    struct Row {
        const char* what;
        // Points at one of the vectors above, so they have to outlive the table.
        const std::vector<Format>* stored;
        Format request;
        int found;
        Result query;
    };
    const std::vector<Format> none;
    // Media match when they share a bit, formats only when equal. For the request 0xC123 with
    // kStream on "two", entry 0 shares the stream bit but has format 1, entry 1 matches both, so
    // the index is 1.
    const Row rows[] = {
        {"the header block", &header, Make(0xC123, kMediumGlobal), 0, kOk},
        {"any medium that includes global memory", &header, Make(0xC123, kMediumGlobal | kStream), 0, kOk},
        {"another format", &header, Make(1, kMediumGlobal), -1, kBadClipFormat},
        {"another medium", &header, Make(0xC123, kStream), -1, kBadMedium},
        {"an icon aspect", &header, Make(0xC123, kMediumGlobal, kIcon), -1, kBadAspect},
        {"nothing stored", &none, Make(0xC123, kMediumGlobal), -1, kBadMedium},
        {"the second of two", &two, Make(0xC123, kStream), 1, kOk},
        // The last examined says why: the second has the medium, not the
        // format.
        {"neither of two: the format", &two, Make(2, kStream), -1, kBadClipFormat},
        {"neither of two has the medium", &two, Make(1, kStorage), -1, kBadMedium},
        // The first has the medium but not the format, the second not the
        // medium: the second decides.
        {"the last examined decides", &reversed, Make(1, kMediumGlobal), -1, kBadMedium},
    };
    for (const Row& row : rows) {
        // The icon row is left out here, so its -1 is not compared; the aspect rule of
        // FindStoredFormat is checked after the loop with a request for both aspects at once.
        if (row.request.dwAspect == kAspectContent) {
            EXPECT_EQ(FindStoredFormat(row.request, *row.stored), row.found) << row.what;
        }
        EXPECT_EQ(QueryStoredFormat(row.request, *row.stored), row.query) << row.what;
    }
    // Data can only be had for the aspect it was stored for.
    EXPECT_EQ(FindStoredFormat(Make(0xC123, kMediumGlobal, kAspectContent | kIcon), header), -1);
}

TEST(DragDropRulesTest, TheEnumeratorsPosition)
{
    const std::vector<Format> three{Make(1, kMediumGlobal), Make(2, kMediumGlobal), Make(3, kStream)};
    Format out[4]{};
    // Starts at a value no row expects, so that a count the cursor failed to write shows up.
    unsigned long fetched = 99;
    struct Row {
        const char* what;
        std::size_t start;
        unsigned long count;
        bool withArray;
        bool withFetched;
        Result result;
        unsigned long fetched;
        std::size_t end;
    };
    // A short read still hands over what is left: from 1, a request for 4 fetches 2, stops at 3
    // and answers kFalse. Without a fetched count only a request for one is accepted; for two the
    // position stays at 0.
    const Row rows[] = {
        {"one of three", 0, 1, true, true, kOk, 1, 1},
        {"all three", 0, 3, true, true, kOk, 3, 3},
        {"more than are left", 1, 4, true, true, kFalse, 2, 3},
        {"at the end", 3, 1, true, true, kFalse, 0, 3},
        {"none asked", 0, 0, true, true, kFalse, 0, 0},
        {"no array", 0, 1, false, true, kFalse, 0, 0},
        {"one without a fetched count", 2, 1, true, false, kOk, 0, 3},
        {"two without a fetched count", 0, 2, true, false, kFalse, 0, 0},
    };
    for (const Row& row : rows) {
        CFormatCursor<Format> cursor(three, row.start);
        fetched = 99;
        EXPECT_EQ(cursor.Next(row.count, row.withArray ? out : nullptr, row.withFetched ? &fetched : nullptr),
                  row.result)
            << row.what;
        if (row.withFetched) {
            EXPECT_EQ(fetched, row.fetched) << row.what;
        }
        EXPECT_EQ(cursor.Position(), row.end) << row.what;
    }
    CFormatCursor<Format> cursor(three);
    ASSERT_EQ(cursor.Next(3, out, &fetched), kOk);
    EXPECT_EQ(out[0].cfFormat, 1);
    EXPECT_EQ(out[2].cfFormat, 3);
    EXPECT_EQ(cursor.Reset(), kOk);
    EXPECT_EQ(cursor.Position(), 0u);
    EXPECT_EQ(cursor.Skip(2), kOk);
    EXPECT_EQ(cursor.Position(), 2u);
    // A skip must leave the cursor before the end: from 2, one step would reach 3, the size, so it
    // is refused and the position stays.
    EXPECT_EQ(cursor.Skip(1), kFalse) << "to the end";
    EXPECT_EQ(cursor.Position(), 2u);
    EXPECT_EQ(cursor.Skip(5), kFalse) << "past the end";
    // The third format can still be read, which shows that neither refused skip moved the cursor.
    ASSERT_EQ(cursor.Next(1, out, nullptr), kOk);
    EXPECT_EQ(out[0].cfFormat, 3);
}

}
