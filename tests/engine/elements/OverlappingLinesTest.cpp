// Lines overlapping along one line become the line they cover, before the
// split meets every pair of them.
#include "engine/elements/OverlappingLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/elements/EngineTestSupport.h"

namespace {

// Each test fills a list, runs MergeOverlappingLines over it, and checks both the count returned,
// which is how many lines went, and what is left. The EngineTest base sets the tolerances anew
// before each test, so the distances in the rows hold whatever ran before.
class OverlappingLinesTest : public EngineTest {};

}  // namespace

// m_ElementalFuzz is 1e-5; the lists left are compared in sorted order.
TEST_F(OverlappingLinesTest, LinesOverlappingAlongOneLineBecomeTheLineTheyCover)
{
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        // Written in the sorted order of the strings, since DescribeAll's result is compared with
        // it as it stands.
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"400 lines a quarter long each, a fortieth apart, some backwards",
         [](ElementList& l) {
             for (int k = 0; k < 400; ++k) {
                 // Goes up by 0.025, so the last line spans 9.975 to 12.475, the far end expected.
                 // Line k = 0 is a backwards one, and the line left runs backwards too.
                 const double from = 10.0 * k / 400;
                 if (k % 3 == 0)
                     l.push_back(MakeLine(from + 2.5, 0, from, 0));
                 else
                     l.push_back(MakeLine(from, 0, from + 2.5, 0));
             }
         },
         {"line (12.475,0)-(0,0)"}},
        {"two lines overlapping by half, the first backwards, far off and slanting",
         [](ElementList& l) {
             l.push_back(MakeLine(1e6 + 4, -1e6 + 2, 1e6, -1e6));
             // Coordinates print with six significant digits: 1e6 + 6 shows as 1.00001e+06, while
             // -1e6 + 3 shows in full as -999997.
             l.push_back(MakeLine(1e6 + 2, -1e6 + 1, 1e6 + 6, -1e6 + 3));
         },
         {"line (1.00001e+06,-999997)-(1e+06,-1e+06)"}},
        {"two runs of overlapping lines on one line, and one line lying inside another",
         [](ElementList& l) {
             l.push_back(MakeLine(0, 0, 2, 0));
             l.push_back(MakeLine(1, 0, 3, 0));
             l.push_back(MakeLine(5, 0, 9, 0));
             l.push_back(MakeLine(6, 0, 7, 0));
         },
         {"line (0,0)-(3,0)", "line (5,0)-(9,0)"}},
        {"lines end to end, or overlapping by less than the tolerance",
         [](ElementList& l) {
             l.push_back(MakeLine(0, 0, 2, 0));
             l.push_back(MakeLine(2, 0, 4, 0));
             // Overlaps the line before by 5e-6, half the tolerance, so all three stay; its start
             // prints as 4.
             l.push_back(MakeLine(4 - 5e-6, 0, 6, 0));
         },
         {"line (0,0)-(2,0)", "line (2,0)-(4,0)", "line (4,0)-(6,0)"}},
        {"overlapping lines a little more than the tolerance apart, or turned a little",
         [](ElementList& l) {
             l.push_back(MakeLine(0, 0, 4, 0));
             l.push_back(MakeLine(2, 2e-5, 6, 2e-5));
             // Starts on the first line but has risen to 2e-5, twice the tolerance, at x = 4 where
             // that line ends.
             l.push_back(MakeLine(2, 0, 6, 4e-5));
         },
         {"line (0,0)-(4,0)", "line (2,0)-(6,4e-05)", "line (2,2e-05)-(6,2e-05)"}},
    };
    for (const Case& c : cases) {
        ElementList list;
        c.make(list);
        const std::size_t before = list.size();
        EXPECT_EQ(static_cast<std::size_t>(MergeOverlappingLines(list)), before - c.left.size()) << c.name;
        EXPECT_EQ(DescribeAll(list), c.left) << c.name;
    }
}

// The line takes the first place, in the list and in the order of numbers,
// of the lines it covers; a piece that stands for another curve stays.
TEST_F(OverlappingLinesTest, TheLineTakesTheFirstPlaceOfThoseItCovers)
{
    ElementList list;
    list.push_back(MakeCircle(20, 0, 1));
    list.push_back(MakeLine(1, 0, 3, 0));
    list.push_back(MakeLine(0, 0, 2, 0));
    auto chord = MakeLine(1.5, 0, 2.5, 0);
    // The chord lies wholly within the stretch from 0 to 3, so it is m_TrueCurve that keeps it
    // from being merged.
    chord->m_TrueCurve.m_Curve = std::make_shared<AcGeCircArc2d>(AcGePoint2d(2, -1), 1.2);
    list.push_back(std::move(chord));
    list.push_back(MakeCircle(30, 0, 1));
    // Read before the merge, to compare with whichever element stands second afterwards.
    const std::int32_t first = (*std::next(list.begin()))->m_ElementNo;
    EXPECT_EQ(MergeOverlappingLines(list), 1);
    std::vector<std::string> inOrder;
    // Described one by one, because DescribeAll would give them sorted and hide their places in
    // the list.
    for (const auto& element : list)
        inOrder.push_back(Describe(*element));
    const std::vector<std::string> expected = {"circle c(20,0) r1", "line (0,0)-(3,0)", "line (1.5,0)-(2.5,0)",
                                               "circle c(30,0) r1"};
    EXPECT_EQ(inOrder, expected);
    EXPECT_EQ((*std::next(list.begin()))->m_ElementNo, first);
}
