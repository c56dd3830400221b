/*
 * Exercises command registration twice: first through the process-wide stack, which must be the
 * very object found in the system registry, then through a local stack that starts empty. The
 * local one is filled with three commands in two groups, searched by global and local name,
 * offered bad additions and finally stripped of one group. The later steps rely on the earlier
 * registrations.
 */
#include "host/editor/AcEdCommandStack.h"

#include <gtest/gtest.h>

#include "host/rx/AcRxDictionary.h"

namespace {
int g_calls = 0;
void CountCall()
{
    ++g_calls;
}
void Other()
{
}
}

TEST(AcEdCommandStackTest, TheRegistryHoldsTheCommandStack)
{
    AcRxObject* entry = acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isKindOf(AcEdCommandStack::desc()));
    EXPECT_EQ(AcEdCommandStack::cast(entry), acedRegCmds());
    EXPECT_EQ(AcEdCommandStack::cast(acrxSysRegistry()->at(L"DynamicLinker")), nullptr);
}

TEST(AcEdCommandStackTest, AddLookUpAndRemove)
{
    AcEdCommandStack stack;
    AcEdCommand* made = nullptr;
    // The last argument hands back the created command, so the lookups can compare pointers
    // instead of names.
    ASSERT_EQ(stack.addCommand(L"GROUP_A", L"_FIRST", L"FIRST", 6, CountCall, nullptr, -1, nullptr, &made),
              Acad::eOk);
    ASSERT_EQ(stack.addCommand(L"GROUP_A", L"_SECOND", L"SECOND", 0, Other), Acad::eOk);
    ASSERT_EQ(stack.addCommand(L"GROUP_B", L"_THIRD", L"THIRD", 0, Other), Acad::eOk);

    EXPECT_EQ(stack.lookupGlobalCmd(L"_first"), made) << "names are typed in any case";
    EXPECT_EQ(stack.lookupLocalCmd(L"First"), made);
    EXPECT_EQ(stack.lookupCmd(L"_FIRST"), made);
    EXPECT_EQ(stack.lookupLocalCmd(L"_FIRST"), nullptr);
    EXPECT_EQ(made->commandFlags(), 6);
    g_calls = 0;
    made->functionAddr()();
    EXPECT_EQ(g_calls, 1);

    // Names are unique across groups and regardless of case: GROUP_C can take neither _FIRST nor
    // the local name "first", both held by GROUP_A.
    EXPECT_EQ(stack.addCommand(L"GROUP_C", L"_FIRST", L"OTHER", 0, Other), Acad::eDuplicateKey);
    EXPECT_EQ(stack.addCommand(L"GROUP_C", L"_OTHER", L"first", 0, Other), Acad::eDuplicateKey);
    EXPECT_EQ(stack.addCommand(L"GROUP_C", L"", L"X", 0, Other), Acad::eInvalidInput);
    EXPECT_EQ(stack.addCommand(L"GROUP_C", L"_X", L"X", 0, nullptr), Acad::eInvalidInput);

    EXPECT_EQ(stack.removeGroup(L"group_a"), Acad::eOk);
    EXPECT_EQ(stack.lookupCmd(L"FIRST"), nullptr);
    EXPECT_EQ(stack.lookupCmd(L"SECOND"), nullptr);
    EXPECT_NE(stack.lookupCmd(L"THIRD"), nullptr);
    EXPECT_EQ(stack.removeGroup(L"GROUP_A"), Acad::eKeyNotFound);
    // Only THIRD is left, so the four refused additions left nothing behind.
    EXPECT_EQ(stack.commandCount(), 1);
}
