#include "engine/loops/CTracePath.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class TracePathTest : public EngineTest {};

CKrvBoundaryNode Step(CKrvElement* element, std::int16_t farEnd)
{
    return CKrvBoundaryNode{0, 1, element, farEnd};
}

}  // namespace

// A walk round a drawing of many million elements numbers its steps past
// 2^24, where a float position would give two steps the same number and the
// second insert would be taken for the walk coming round.
TEST_F(TracePathTest, PositionsStayDistinctPastTwoToTheTwentyFourth)
{
    ElementList elements;
    for (int i = 0; i < 3; ++i)
        elements.push_back(MakeLine(i, 0, i + 1, 0));
    const CTracePath::Position first = CTracePath::Position(1) << 24;
    CTracePath path;
    CTracePath::Position present = -1;
    for (CTracePath::Position k = 0; k < 3; ++k)
        EXPECT_TRUE(path.Insert(first + k, Step(std::next(elements.begin(), k)->get(), 1), present)) << k;
    EXPECT_EQ(path.Size(), 3u);
    ASSERT_NE(path.At(first + 1), nullptr);
    EXPECT_EQ(path.At(first + 1)->m_Element, std::next(elements.begin())->get());

    // The same element the same way round is the walk coming back; the
    // other way round is not.
    EXPECT_FALSE(path.Insert(first + 3, Step(elements.front().get(), 1), present));
    EXPECT_EQ(present, first);
    EXPECT_TRUE(path.Insert(first + 3, Step(elements.front().get(), 0), present));

    path.EraseFrom(first + 1);
    EXPECT_EQ(path.Size(), 1u);
    EXPECT_TRUE(path.Insert(first + 1, Step(std::next(elements.begin())->get(), 1), present));
    path.EraseBefore(first + 1);
    EXPECT_EQ(path.ByPosition().begin()->first, first + 1);
    EXPECT_TRUE(path.Insert(first + 2, Step(elements.front().get(), 1), present));
}
