#include "engine/loops/CNodeTurnOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

constexpr int kEdges = 80;

class NodeTurnOrderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (int k = 0; k < kEdges; ++k) {
            m_Elements.push_back(MakeLine(0, 0, 1, 0));
            m_Angles.push_back(2 * kPi * (k + 0.5) / kEdges);
        }
    }

    // The edges of the node, with those named moved to the given angles.
    CNodeTurnOrder Order(const std::vector<std::pair<int, double>>& moved = {})
    {
        std::vector<double> angles = m_Angles;
        for (const auto& move : moved)
            angles[move.first] = move.second;
        std::vector<std::pair<const CKrvElement*, AcGeVector2d>> edges;
        for (int k = 0; k < kEdges; ++k)
            edges.emplace_back(m_Elements[k].get(), Direction(angles[k]));
        return CNodeTurnOrder(edges);
    }
    CNodeTurnOrder::Present PresentBut(std::set<int> gone) const
    {
        return [this, gone](const CKrvElement* element) {
            for (int k : gone) {
                if (m_Elements[k].get() == element)
                    return false;
            }
            return true;
        };
    }
    static AcGeVector2d Direction(double angle) { return AcGeVector2d(std::cos(angle), std::sin(angle)); }
    const CKrvElement* Edge(int k) const { return m_Elements[k].get(); }

    std::vector<std::unique_ptr<CKrvElement>> m_Elements;
    std::vector<double> m_Angles;
};

}  // namespace

// Arriving along an edge, the face walk leaves by the next edge counter-
// clockwise of it, past the edges the walks have removed; where another
// edge leaves within the clear angle of that one or of the way back, the
// order gives no answer and the node is keyed and sorted as usual.
TEST_F(NodeTurnOrderTest, FaceTurnIsTheNextEdgeCounterClockwiseWhereThatIsClear)
{
    const double tight = 0.1 * CNodeTurnOrder::kClearAngle;
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> moved;
        std::set<int> gone;
        int arrival;
        int expected;  // -1: no answer
    };
    const std::vector<Case> cases = {
        {"next edge", {}, {}, 10, 11},
        {"across the angle zero", {}, {}, kEdges - 1, 0},
        {"past removed edges", {}, {11, 12}, 10, 13},
        {"a tie with the next edge", {{12, 2 * kPi * 11.5 / kEdges + tight}}, {}, 10, -1},
        {"an edge tangent to the way back", {{30, 2 * kPi * 10.5 / kEdges - tight}}, {}, 10, -1},
        {"the arrival gone", {}, {10}, 10, -1},
    };
    for (const Case& c : cases) {
        CNodeTurnOrder order = Order(c.moved);
        const CKrvElement* turn =
            order.FaceTurn(Direction(m_Angles[c.arrival]), Edge(c.arrival), PresentBut(c.gone));
        EXPECT_EQ(turn, c.expected < 0 ? nullptr : Edge(c.expected)) << c.name;
    }
}

// The outline walk leaves by the next edge clockwise of the arrival, under
// the same conditions.
TEST_F(NodeTurnOrderTest, OutlineTurnIsTheNextEdgeClockwiseWhereThatIsClear)
{
    const double tight = 0.1 * CNodeTurnOrder::kClearAngle;
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> moved;
        std::set<int> gone;
        int arrival;
        int expected;  // -1: no answer
    };
    const std::vector<Case> cases = {
        {"next edge", {}, {}, 10, 9},
        {"across the angle zero", {}, {}, 0, kEdges - 1},
        {"past removed edges", {}, {9, 8}, 10, 7},
        {"a tie with the next edge", {{8, 2 * kPi * 9.5 / kEdges - tight}}, {}, 10, -1},
        {"an edge tangent to the way back", {{30, 2 * kPi * 10.5 / kEdges + tight}}, {}, 10, -1},
        {"the arrival gone", {}, {10}, 10, -1},
    };
    for (const Case& c : cases) {
        CNodeTurnOrder order = Order(c.moved);
        const CKrvElement* turn =
            order.OutlineTurn(Direction(m_Angles[c.arrival]), Edge(c.arrival), PresentBut(c.gone));
        EXPECT_EQ(turn, c.expected < 0 ? nullptr : Edge(c.expected)) << c.name;
    }
}

// From the reference (-1, 0) a start takes the edges of least, second
// greatest and greatest angle: those just counter-clockwise and just
// clockwise of straight left.
TEST_F(NodeTurnOrderTest, StartTurnsAreTheEdgesNextToTheReference)
{
    CNodeTurnOrder order = Order();
    const CKrvElement* least = nullptr;
    const CKrvElement* secondGreatest = nullptr;
    const CKrvElement* greatest = nullptr;
    ASSERT_TRUE(order.StartTurns(AcGeVector2d(-1, 0), PresentBut({}), least, secondGreatest, greatest));
    EXPECT_EQ(least, Edge(kEdges / 2));
    EXPECT_EQ(greatest, Edge(kEdges / 2 - 1));
    EXPECT_EQ(secondGreatest, Edge(kEdges / 2 - 2));
    // The greatest removed: the next two take its place.
    ASSERT_TRUE(order.StartTurns(AcGeVector2d(-1, 0), PresentBut({kEdges / 2 - 1}), least, secondGreatest, greatest));
    EXPECT_EQ(greatest, Edge(kEdges / 2 - 2));
    EXPECT_EQ(secondGreatest, Edge(kEdges / 2 - 3));
    // Two edges in a tie at the top: no answer.
    CNodeTurnOrder tied = Order({{kEdges / 2 - 2, 2 * kPi * (kEdges / 2 - 0.5) / kEdges - 1e-9}});
    EXPECT_FALSE(tied.StartTurns(AcGeVector2d(-1, 0), PresentBut({}), least, secondGreatest, greatest));
}
