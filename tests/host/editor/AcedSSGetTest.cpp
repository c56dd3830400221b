/*
 * Runs selection against five made-up entities on a diagonal, so that each box, pick or handle has
 * a result that can be worked out by hand. Prompted selection takes its answers from the input
 * queue and reports keywords through a callback; the other modes need no queued input. Sets come
 * back as names that are read through acedSSLength and acedSSName and released with acedSSFree.
 * The last test goes through registered commands, since the implied set depends on the flags of
 * the running command.
 */
#include "host/editor/acedSSGet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/editor/AcEdCommandStack.h"
#include "host/editor/CommandProcessor.h"
#include "host/editor/InputQueue.h"
#include "host/editor/SelectionSets.h"
#include "host/editor/acdbEntityName.h"

namespace {

// Five point-like entities at (1,1) .. (5,5); entity n has the id n.
class PointSource : public host::SelectionSource
{
public:
    std::vector<AcDbObjectId> all() override { return inBox({0, 0, 0}, {10, 10, 0}, false); }
    // Corners may come in any order and the edges count as inside. The flag is ignored because a
    // point cannot be partly in a box, so window and crossing agree here.
    std::vector<AcDbObjectId> inBox(const AcGePoint3d& a, const AcGePoint3d& b, bool) override
    {
        std::vector<AcDbObjectId> ids;
        for (int n = 1; n <= 5; ++n)
            if (n >= std::min(a.x, b.x) && n <= std::max(a.x, b.x) && n >= std::min(a.y, b.y) &&
                n <= std::max(a.y, b.y))
                ids.push_back(Id(n));
        return ids;
    }
    // Gives at most one entity, the lowest number in reach. The radius is raised to at least 0.1,
    // so a pick works even with a radius of zero.
    std::vector<AcDbObjectId> atPoint(const AcGePoint3d& p, double radius) override
    {
        for (int n = 1; n <= 5; ++n)
            if (std::hypot(p.x - n, p.y - n) <= std::max(radius, 0.1))
                return {Id(n)};
        return {};
    }
    // Keeps the order of the request, which lets "#5 #2" come out as 5, 2. Handles outside 1 to 5
    // are dropped without an error.
    std::vector<AcDbObjectId> byHandles(const std::vector<std::uint64_t>& handles) override
    {
        std::vector<AcDbObjectId> ids;
        for (std::uint64_t handle : handles)
            if (handle >= 1 && handle <= 5)
                ids.push_back(Id(static_cast<int>(handle)));
        return ids;
    }

    // Packs the number into the slot pointer as n * 16, so entity 3 becomes 48. There is no object
    // behind it; Numbers divides by 16 to get 3 back.
    static AcDbObjectId Id(int n) { return AcDbObjectId(reinterpret_cast<AcDbObjectSlot*>(static_cast<std::intptr_t>(n) * 16)); }
};

std::vector<std::wstring> g_keywords;

// Returns null, so a keyword contributes no entities: a keyword followed by Enter ends with
// RTERROR.
resbuf* RecordKeyword(const wchar_t* keyword)
{
    g_keywords.push_back(keyword);
    return nullptr;
}

const wchar_t* const kPrompts[2] = {L"Select objects or [SEttings/ABout]:", L""};

class AcedSSGetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host::SelectionSets::instance().reset();
        host::SelectionSets::instance().setSource(std::make_shared<PointSource>());
        host::InputQueue::instance().clear();
        g_keywords.clear();
        acedSSSetKwordCallbackPtr(RecordKeyword);
    }
    void TearDown() override
    {
        acedSSSetKwordCallbackPtr(nullptr);
        host::SelectionSets::instance().setSource(nullptr);
        host::InputQueue::instance().clear();
    }

    // The entity numbers of a set, in set order.
    static std::vector<int> Numbers(const ads_name set)
    {
        std::vector<int> numbers;
        Adesk_Int32 length = 0;
        if (acedSSLength(set, &length) != RTNORM)
            return numbers;
        for (Adesk_Int32 i = 0; i < length; ++i) {
            ads_name entity;
            AcDbObjectId id;
            if (acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk)
                numbers.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(id.slot()) / 16));
        }
        return numbers;
    }
};

struct PromptCase {
    const char* what;
    const wchar_t* keywordList;
    std::vector<const wchar_t*> lines; // null: Escape
    int status;
    std::vector<int> entities;
    std::vector<std::wstring> keywords;
};

}

TEST_F(AcedSSGetTest, PromptAnswersGiveTheSetInSelectionOrder)
{
    const wchar_t* english = L"SEttings ABout _ SEttings ABout";
    const wchar_t* russian = L"НАстройки ИНформация _ SEttings ABout";
    // Answers build on each other within a case. For "remove", ALL gives 1 to 5, R switches to
    // removing, the pick at 1,1 drops 1 and #4 drops 4, leaving 2, 3, 5. For "pick first keeps its
    // place", ALL adds only the four entities not yet in the set, behind the 3.
    const std::vector<PromptCase> cases = {
        {"window by keyword", english, {L"W", L"0,0", L"2.5,2.5", L""}, RTNORM, {1, 2}, {}},
        {"crossing from right to left", english, {L"3.5,0", L"0,3.5", L""}, RTNORM, {1, 2, 3}, {}},
        {"all", english, {L"ALL", L""}, RTNORM, {1, 2, 3, 4, 5}, {}},
        {"pick first keeps its place", english, {L"3,3", L"all", L""}, RTNORM, {3, 1, 2, 4, 5}, {}},
        {"remove", english, {L"ALL", L"R", L"1,1", L"#4", L""}, RTNORM, {2, 3, 5}, {}},
        {"by handle", english, {L"#5 #2", L""}, RTNORM, {5, 2}, {}},
        {"keyword then Enter", english, {L"se", L""}, RTERROR, {}, {L"SEttings"}},
        {"keywords keep the selection", english, {L"#1", L"ABOUT", L"Settings", L""}, RTNORM, {1},
         {L"ABout", L"SEttings"}},
        {"russian local keyword", russian, {L"на", L"_ab", L""}, RTERROR, {}, {L"SEttings", L"ABout"}},
        {"escape", english, {L"ALL", nullptr}, RTCAN, {}, {}},
        {"nothing typed", english, {L"nonsense", L""}, RTERROR, {}, {}},
    };
    for (const PromptCase& c : cases) {
        // A case may end before it has read all its lines; leftovers would answer the next prompt.
        host::InputQueue::instance().clear();
        g_keywords.clear();
        for (const wchar_t* line : c.lines) {
            if (line == nullptr)
                host::InputQueue::instance().pushCancel();
            else
                host::InputQueue::instance().pushLine(line);
        }
        ads_name set = {0, 0};
        const int status = acedSSGet(L"_:$:K", kPrompts, c.keywordList, nullptr, set);
        EXPECT_EQ(status, c.status) << c.what;
        // The set is read only on success; otherwise an empty list stands for it.
        EXPECT_EQ(status == RTNORM ? Numbers(set) : std::vector<int>{}, c.entities) << c.what;
        EXPECT_EQ(g_keywords, c.keywords) << c.what;
        if (status == RTNORM) {
            EXPECT_EQ(acedSSFree(set), RTNORM) << c.what;
        }
    }
}

TEST_F(AcedSSGetTest, ModesWithoutAPrompt)
{
    ads_name set;
    ASSERT_EQ(acedSSGet(L"_X", nullptr, nullptr, nullptr, set), RTNORM);
    EXPECT_EQ(Numbers(set), (std::vector<int>{1, 2, 3, 4, 5}));
    acedSSFree(set);

    // The box runs from 1.5 to 4, so entity 1 is out and entity 4, right on the corner, is in.
    const ads_point low = {1.5, 1.5, 0};
    const ads_point high = {4, 4, 0};
    ASSERT_EQ(acedSSGet(L"_W", low, high, nullptr, set), RTNORM);
    EXPECT_EQ(Numbers(set), (std::vector<int>{2, 3, 4}));
    acedSSFree(set);

    // Even an empty filter is refused when one is passed, and so is a mode letter that is not
    // known.
    resbuf filter{};
    EXPECT_EQ(acedSSGet(L"_X", nullptr, nullptr, &filter, set), RTERROR);
    EXPECT_EQ(acedSSGet(L"_Q", nullptr, nullptr, nullptr, set), RTERROR);
    // A freed or made-up name is no set.
    ads_name bogus = {12345, 0};
    Adesk_Int32 length = 0;
    EXPECT_EQ(acedSSLength(bogus, &length), RTERROR);
    EXPECT_EQ(acedSSFree(set), RTERROR);
}

namespace {

// Command functions take no arguments and return nothing, so the results travel through these two
// globals.
int g_impliedStatus = 0;
std::vector<int> g_impliedEntities;

void TakeImplied()
{
    ads_name set;
    g_impliedStatus = acedSSGet(L"_I", nullptr, nullptr, nullptr, set);
    g_impliedEntities.clear();
    Adesk_Int32 length = 0;
    if (g_impliedStatus == RTNORM && acedSSLength(set, &length) == RTNORM) {
        // Stores the length of the set, not entity numbers; {5} in the cases below means five
        // entities.
        g_impliedEntities.push_back(static_cast<int>(length));
        acedSSFree(set);
    }
}

}

TEST_F(AcedSSGetTest, ImpliedSelectionOnlyForCommandsThatUseThePickFirstSet)
{
    // This is the process-wide stack, so the test's group is removed at the end; otherwise its
    // names would stay taken.
    AcEdCommandStack* stack = acedRegCmds();
    ASSERT_EQ(stack->addCommand(L"IMPLIED_TEST", L"_WITHSET", L"WITHSET", ACRX_CMD::kUsePickSet | ACRX_CMD::kRedraw,
                                TakeImplied), Acad::eOk);
    ASSERT_EQ(stack->addCommand(L"IMPLIED_TEST", L"_WITHOUTSET", L"WITHOUTSET", ACRX_CMD::kModal, TakeImplied),
              Acad::eOk);

    ads_name all;
    ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, all), RTNORM);
    ASSERT_EQ(acedSSSetFirst(all, nullptr), RTNORM);
    // The pick-first selection outlives the set it was made from: the set is freed here, yet
    // WITHSET still finds five entities.
    acedSSFree(all);

    struct Case {
        const wchar_t* command;
        int status;
        std::vector<int> length;
    };
    // Both commands run the same function, so the different outcome comes from kUsePickSet alone.
    const Case cases[] = {{L"WITHSET", RTNORM, {5}}, {L"withoutset", RTERROR, {}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(host::RunCommand(c.command));
        EXPECT_EQ(g_impliedStatus, c.status) << testing::PrintToString(std::wstring(c.command));
        EXPECT_EQ(g_impliedEntities, c.length) << testing::PrintToString(std::wstring(c.command));
    }

    // Two nulls clear the pick-first selection, after which even a command with the flag gets
    // RTERROR.
    ASSERT_EQ(acedSSSetFirst(nullptr, nullptr), RTNORM);
    ASSERT_TRUE(host::RunCommand(L"WITHSET"));
    EXPECT_EQ(g_impliedStatus, RTERROR);
    stack->removeGroup(L"IMPLIED_TEST");
}
