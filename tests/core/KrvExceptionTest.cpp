/*
 * Follows an abort request from the flag through CheckAbort and two nested calls to the handler
 * that reads its code. The flag outlasts a single call, so the abort test clears it at both ends;
 * left set, it would make a later CheckAbort throw.
 */
#include "core/KrvException.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A level that owns something, frees it on abort and passes the abort on,
// as every engine level does.
int g_freed = 0;

void InnerLoop(int iterations)
{
    for (int i = 0; i < iterations; ++i) {
        CheckAbort();
        // Set after the check in round 3, so CheckAbort throws at the start of round 4, long
        // before the 100 rounds are over.
        if (i == 3)
            RequestAbort(true);
    }
}

void OwningLevel(int iterations)
{
    std::unique_ptr<int> owned(new int(1));
    try {
        InnerLoop(iterations);
    } catch (const krv_exception& e) {
        // An exception with any other code ends here, because only an abort is rethrown.
        if (IsAbort(e)) {
            owned.reset();
            ++g_freed;
            throw;
        }
    }
}

}

TEST(KrvExceptionTest, AnAbortTravelsUpAndEveryLevelFreesOnTheWay)
{
    RequestAbort(false);
    g_freed = 0;
    bool caught = false;
    try {
        OwningLevel(100);
    } catch (const krv_exception& e) {
        caught = true;
        ASSERT_NE(GetKrvCode(e), nullptr);
        EXPECT_EQ(*GetKrvCode(e), 755);
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(g_freed, 1);
    RequestAbort(false);
}

TEST(KrvExceptionTest, CodesAndTheirAbsence)
{
    try {
        ThrowKrvException(42);
    } catch (const krv_exception& e) {
        ASSERT_NE(GetKrvCode(e), nullptr);
        EXPECT_EQ(*GetKrvCode(e), 42);
        EXPECT_FALSE(IsAbort(e)) << "another code is handled where it is caught";
    }
    // Without a code GetKrvCode gives null, so the pointer has to be tested before it is read.
    const krv_exception bare;
    EXPECT_EQ(GetKrvCode(bare), nullptr);
    EXPECT_FALSE(IsAbort(bare));
}

TEST(KrvExceptionTest, NoAbortWithoutTheFlag)
{
    RequestAbort(false);
    EXPECT_NO_THROW(CheckAbort());
}
